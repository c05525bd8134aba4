#!/usr/bin/env python3
"""Writes demo.json, the store of the local club backend for the demo: a realistic amateur club
(about 20 teams, 300 players, 40 user accounts, 200 events over the 2026 - 2027 season, with
convocations, attendance answers, match statistics, match flags and a few composition boards).

Every collection that other parts of the backend need (support messages, home slides, sponsors,
accounting, sign-in accounts, match data...) comes from the files seed/fragments/*.json, merged in
file-name order: each is a JSON object whose keys are store collections; a list is merged into the
collection (an item whose "id" is already there replaces it, any other item is appended), an object
is merged key by key into the collection, any other value replaces it.

The output is deterministic: a fixed random seed, no clock.

    python3 tools/club-sim/seed/make_demo_seed.py [--output PATH]
"""

import argparse
import base64
import datetime as dt
import glob
import json
import os
import random
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
SEASON_LABEL = "2026 - 2027"
SEASON_START = dt.date(2026, 9, 1)
SEASON_END = dt.date(2027, 6, 30)
# Stands for "today" of the demo: matches before it are played (they have statistics).
DEMO_TODAY = dt.date(2026, 12, 14)
HOME_GROUND = "Stade Municipal de Valbrune"
DOMAIN = "fcvo.fr"

CATEGORIES = ["U7", "U9", "U11", "U13", "U15", "U18", "Seniors", "Veterans", "Feminines"]

# name, category, linked to the match-data service, share of the 300 players, birth years
TEAMS = [
    ("U7", "U7", False, 14, (2020, 2021)),
    ("U9 A", "U9", False, 14, (2018, 2019)),
    ("U9 B", "U9", False, 13, (2018, 2019)),
    ("U11 A", "U11", False, 15, (2016, 2017)),
    ("U11 B", "U11", False, 14, (2016, 2017)),
    ("U11 C", "U11", False, 12, (2016, 2017)),
    ("U13 A", "U13", True, 16, (2014, 2015)),
    ("U13 B", "U13", True, 15, (2014, 2015)),
    ("U13 C", "U13", False, 13, (2014, 2015)),
    ("U15 A", "U15", True, 17, (2012, 2013)),
    ("U15 B", "U15", True, 15, (2012, 2013)),
    ("U18 A", "U18", True, 18, (2009, 2011)),
    ("U18 B", "U18", True, 16, (2009, 2011)),
    ("Seniors A", "Seniors", True, 20, (1994, 2008)),
    ("Seniors B", "Seniors", True, 19, (1992, 2008)),
    ("Seniors C", "Seniors", True, 17, (1988, 2008)),
    ("Veterans", "Veterans", True, 16, (1972, 1991)),
    ("Feminines Seniors", "Feminines", True, 16, (1994, 2008)),
    ("Feminines U15", "Feminines", True, 13, (2012, 2013)),
    ("Feminines U13", "Feminines", False, 7, (2014, 2015)),
]

BOYS = ["Lucas", "Hugo", "Louis", "Gabriel", "Arthur", "Jules", "Adam", "Raphael", "Leo", "Nathan", "Ethan",
        "Noah", "Tom", "Paul", "Sacha", "Nolan", "Mathis", "Theo", "Enzo", "Maxime", "Antoine", "Baptiste",
        "Clement", "Alexandre", "Romain", "Julien", "Thomas", "Nicolas", "Kevin", "Mehdi", "Yanis", "Karim",
        "Moussa", "Ibrahim", "Samuel", "Timothee", "Quentin", "Valentin", "Florian", "Axel", "Mael", "Loic",
        "Bastien", "Dylan", "Killian", "Evan", "Rayan", "Ilyes", "Amir", "Victor"]
GIRLS = ["Lina", "Emma", "Jade", "Louise", "Alice", "Chloe", "Lea", "Manon", "Ines", "Camille", "Sarah",
         "Zoe", "Lola", "Juliette", "Clara", "Maelys", "Anna", "Romane", "Eva", "Lena", "Margaux", "Oceane",
         "Laura", "Pauline", "Marine", "Elodie", "Yasmine", "Nour", "Agathe", "Mathilde"]
ADULTS = ["Philippe", "Laurent", "Stephane", "Christophe", "Olivier", "Frederic", "Sebastien", "Eric",
          "David", "Patrice", "Nathalie", "Isabelle", "Sandrine", "Valerie", "Celine", "Sophie", "Karine",
          "Caroline", "Vincent", "Fabrice", "Jerome", "Didier", "Sylvie", "Helene", "Franck"]
SURNAMES = ["Martin", "Bernard", "Thomas", "Petit", "Robert", "Richard", "Durand", "Dubois", "Moreau",
            "Laurent", "Simon", "Michel", "Lefebvre", "Leroy", "Roux", "David", "Bertrand", "Morel", "Fournier",
            "Girard", "Bonnet", "Dupont", "Lambert", "Fontaine", "Rousseau", "Vincent", "Muller", "Lefevre",
            "Faure", "Andre", "Mercier", "Blanc", "Guerin", "Boyer", "Garnier", "Chevalier", "Francois",
            "Legrand", "Gauthier", "Garcia", "Perrin", "Robin", "Clement", "Morin", "Nicolas", "Henry",
            "Roussel", "Mathieu", "Gautier", "Masson", "Marchand", "Duval", "Denis", "Dumont", "Marie",
            "Lemaire", "Noel", "Meyer", "Dufour", "Meunier", "Brun", "Blanchard", "Giraud", "Joly", "Riviere",
            "Lucas", "Brunet", "Gaillard", "Barbier", "Arnaud", "Diallo", "Traore", "Benali", "Haddad",
            "Da Silva", "Pereira", "Nguyen", "Kone", "Mendy", "Rolland"]
STREETS = ["rue des Lilas", "avenue de la Gare", "rue du Stade", "impasse des Tilleuls", "rue Victor Hugo",
           "chemin des Vignes", "rue de la Republique", "place de l'Eglise", "allee des Peupliers",
           "rue Jean Jaures", "route de Brenne", "rue des Ecoles", "boulevard Pasteur", "rue du Moulin"]
TOWNS = [("Valbrune", "36210"), ("Orsimont", "36220"), ("Brenne-sur-Orge", "36230"), ("Lormes", "36240"),
         ("Saint-Aubin-les-Pres", "36250")]
OPPONENTS = [("AS Brenne", "Stade Paul Bert, Brenne-sur-Orge"), ("FC Lormes", "Complexe sportif de Lormes"),
             ("US Saint-Aubin", "Stade des Pres, Saint-Aubin-les-Pres"),
             ("ES Vallee Verte", "Stade de la Vallee Verte"), ("Olympique Marvaux", "Parc des sports de Marvaux"),
             ("SC Pont-Rouge", "Stade Leo Lagrange, Pont-Rouge"), ("AS Les Tilleuls", "Terrain des Tilleuls"),
             ("FC Val d'Orge", "Stade municipal du Val d'Orge"), ("Entente Chatel-Mirande", "Stade de Chatel"),
             ("JS Beaurivage", "Stade de Beaurivage"), ("AC Roche-Blanche", "Stade de la Roche Blanche"),
             ("Stade Saint-Loup", "Stade Saint-Loup")]
COMPETITIONS = {"U13": "Championnat U13 - District", "U15": "Championnat U15 - D1",
                "U18": "Championnat U18 - Regional 3", "Seniors": "Championnat Seniors - Departemental 2",
                "Veterans": "Championnat Veterans", "Feminines": "Championnat Feminin a 8"}
PAYMENT = {"U7": "120", "U9": "130", "U11": "140", "U13": "150", "U15": "160", "U18": "170", "Seniors": "190",
           "Veterans": "150", "Feminines": "150"}
PAYMENT_METHODS = ["cb", "cb", "cb", "cheque", "cheque", "especes", "virement"]
TRAINING_PLACES = [HOME_GROUND, HOME_GROUND, "Terrain synthetique de Valbrune", "Gymnase Jean Moulin"]


def iso(day):
    return day.strftime("%Y-%m-%d")


def stamp(day, hour=10, minute=0):
    return dt.datetime(day.year, day.month, day.day, hour, minute).strftime("%Y-%m-%d %H:%M:%S")


def slug(text):
    out = []
    for ch in text.lower():
        out.append(ch if ch.isalnum() else ".")
    return ".".join(part for part in "".join(out).split(".") if part)


def build_categories():
    return [{"id": i + 1, "name": name} for i, name in enumerate(CATEGORIES)]


def build_teams():
    teams = []
    scorenco_id = 452100
    for index, (name, category, linked, _share, _years) in enumerate(TEAMS):
        scorenco_id += 7
        teams.append({
            "id": index + 1,
            "name": name,
            "category": category,
            "is_scorenco": 1 if linked else 0,
            "scorenco_team_id": str(scorenco_id) if linked else "",
            "created_at": stamp(dt.date(2026, 7, 1) + dt.timedelta(days=index)),
            "updated_at": stamp(dt.date(2026, 8, 20)),
        })
    return teams


def random_birth(rng, years):
    year = rng.randint(years[0], years[1])
    start = dt.date(year, 1, 1)
    return start + dt.timedelta(days=rng.randint(0, 364))


def link_to_match_data(teams, linked):
    """Links the teams to the match-data service's teams that the fragments describe (by name, else
    by category); the others are left unlinked, so every linked team has fixtures in the demo."""
    if not linked:
        return
    for team in teams:
        team["is_scorenco"] = 0
        team["scorenco_team_id"] = ""
    for remote in linked:
        name = str(remote.get("name", "")).strip().lower()
        category = str(remote.get("category", "")).strip().lower()
        match = next((t for t in teams if t["name"].lower() == name and not t["is_scorenco"]), None)
        if match is None:
            match = next((t for t in teams if t["category"].lower() == category and not t["is_scorenco"]), None)
        if match is not None:
            match["is_scorenco"] = 1
            match["scorenco_team_id"] = str(remote.get("scorenco_team_id", ""))


def build_players(rng, teams):
    players = []
    used = set()
    next_id = 1
    for team, (name, category, _linked, share, years) in zip(teams, TEAMS):
        for _ in range(share):
            feminine = category == "Feminines" or (category in ("U7", "U9", "U11") and rng.random() < 0.12)
            while True:
                first = rng.choice(GIRLS if feminine else BOYS)
                last = rng.choice(SURNAMES)
                if (first, last) not in used:
                    used.add((first, last))
                    break
            town, postal = rng.choice(TOWNS)
            birth = random_birth(rng, years)
            paid = rng.random() < 0.8
            licensed = rng.random() < 0.9
            roll = rng.random()
            if roll < 0.12:
                certificate = ""  # missing
            elif roll < 0.22:
                certificate = iso(dt.date(2023, 5, 1) + dt.timedelta(days=rng.randint(0, 300)))  # expired
            else:
                certificate = iso(dt.date(2026, 6, 1) + dt.timedelta(days=rng.randint(0, 120)))
            phone = "0" + rng.choice("67") + "".join(str(rng.randint(0, 9)) for _ in range(8))
            complete = rng.random() < 0.85
            players.append({
                "id": next_id,
                "team_id": str(team["id"]),
                "first_name": first,
                "last_name": last,
                "gender": "Feminin" if feminine else "Masculin",
                "category": category,
                "birth_date": iso(birth),
                "image_url": "",
                "linked_firebase_uid": "",
                "linked_user_id": "",
                "address": "%d %s" % (rng.randint(1, 120), rng.choice(STREETS)) if complete else "",
                "postal_code": postal if complete else "",
                "city": town if complete else "",
                "phone": phone if complete or rng.random() < 0.5 else "",
                "email": "%s.%s@exemple.fr" % (slug(first), slug(last)) if complete else "",
                "license_number": "25%08d" % rng.randint(0, 99999999) if licensed else "",
                "payment_amount": PAYMENT[category] if paid else "",
                "payment_method": rng.choice(PAYMENT_METHODS) if paid else "",
                "payment_season": SEASON_LABEL if paid else "",
                "medical_certificate_url": "",
                "medical_certificate_date": certificate,
                "medical_certificate_name": certificate,
            })
            next_id += 1
    return players


def user(uid_index, first, last, roles, rng, **extra):
    record = {
        "id": uid_index,
        "firebase_uid": "demo-uid-%03d" % uid_index,
        "email": "%s.%s@%s" % (slug(first), slug(last), DOMAIN),
        "display_name": "%s %s" % (first, last),
        "role": roles[0],
        "roles": roles,
        "account_status": "active",
        "coach_scope": "",
        "coach_team_ids": [],
        "coach_categories": [],
        "player_categories": [],
        "parent_child_ids": [],
        "last_seen_at": stamp(DEMO_TODAY - dt.timedelta(days=rng.randint(0, 20)), rng.randint(8, 21),
                              rng.randint(0, 59)),
        "created_at": stamp(dt.date(2025, 8, 1) + dt.timedelta(days=rng.randint(0, 400))),
    }
    record.update(extra)
    return record


def build_users(rng, teams, players):
    users = []
    names = set()

    def fresh_name(pool):
        while True:
            pair = (rng.choice(pool), rng.choice(SURNAMES))
            if pair not in names:
                names.add(pair)
                return pair

    index = 1
    # The club's staff: the president (admin and coach), the secretary, the treasurer.
    for first, last, roles in [("Philippe", "Garnier", ["admin", "coach"]), ("Sophie", "Lambert", ["admin"]),
                               ("Eric", "Fontaine", ["admin"])]:
        names.add((first, last))
        extra = {}
        if "coach" in roles:
            extra = {"coach_scope": "team_selection", "coach_team_ids": ["14"], "coach_categories": ["Seniors"]}
        users.append(user(index, first, last, roles, rng, **extra))
        index += 1
    # Coaches: one or two teams each.
    coached = [t for t in teams if t["id"] != 14]
    for n in range(12):
        first, last = fresh_name(ADULTS)
        own = [coached[(2 * n) % len(coached)]]
        if n % 3 == 0:
            own.append(coached[(2 * n + 1) % len(coached)])
        users.append(user(index, first, last, ["coach"], rng, coach_scope="team_selection",
                          coach_team_ids=[str(t["id"]) for t in own],
                          coach_categories=sorted({t["category"] for t in own})))
        index += 1
    # Parents of young players.
    young = [p for p in players if p["category"] in ("U7", "U9", "U11", "U13", "U15")]
    for n in range(15):
        child = young[(n * 11) % len(young)]
        first = rng.choice(ADULTS)
        last = child["last_name"]
        names.add((first, last))
        children = [child]
        if n % 4 == 0:
            children.append(young[(n * 11 + 5) % len(young)])
        users.append(user(index, first, last, ["parent"], rng,
                          parent_child_ids=[str(c["id"]) for c in children],
                          player_categories=sorted({c["category"] for c in children})))
        index += 1
    # Adult players with their own account, linked to their player record.
    adults = [p for p in players if p["category"] in ("Seniors", "Veterans") or p["team_id"] == "18"]
    for n in range(7):
        player = adults[(n * 9) % len(adults)]
        record = user(index, player["first_name"], player["last_name"], ["player"], rng,
                      player_categories=[player["category"]])
        player["linked_firebase_uid"] = record["firebase_uid"]
        player["linked_user_id"] = str(record["id"])
        users.append(record)
        index += 1
    # The bar, the match reporter, and a banned account.
    for roles in (["barman"], ["reporter"], ["visitor"]):
        first, last = fresh_name(ADULTS)
        extra = {"account_status": "banned"} if roles == ["visitor"] else {}
        users.append(user(index, first, last, roles, rng, **extra))
        index += 1
    return users


def build_events(rng, teams):
    events = []
    weeks = []
    day = SEASON_START + dt.timedelta(days=(7 - SEASON_START.weekday()) % 7)  # the first Monday
    while day <= SEASON_END:
        weeks.append(day - dt.timedelta(days=day.weekday()))  # Mondays
        day += dt.timedelta(days=7)
    holidays = {dt.date(2026, 10, 19), dt.date(2026, 10, 26), dt.date(2026, 12, 21), dt.date(2026, 12, 28),
                dt.date(2027, 2, 15), dt.date(2027, 2, 22), dt.date(2027, 4, 19), dt.date(2027, 4, 26)}
    playing_weeks = [w for w in weeks if w not in holidays and w + dt.timedelta(days=6) <= SEASON_END]

    def add(team, kind, date, **fields):
        record = {
            "team_id": str(team["id"]),
            "type": kind,
            "training_location": "",
            "training_date": iso(date),
            "training_time": "",
            "match_opponent": "",
            "match_location": "",
            "match_time": "",
            "match_opponent_logo_url": "",
            "convocation_location": "",
            "convocation_time": "",
            "competition_title": "",
        }
        record.update(fields)
        events.append(record)

    # Trainings: 110, spread over the youth and senior teams on weekday evenings.
    training_slots = [(0, "18:00"), (1, "18:30"), (2, "14:00"), (2, "17:30"), (3, "19:00"), (4, "18:00")]
    for n in range(110):
        team = teams[(n * 7) % len(teams)]
        week = playing_weeks[(n * 5) % len(playing_weeks)]
        weekday, time = training_slots[n % len(training_slots)]
        add(team, "training", week + dt.timedelta(days=weekday), training_location=rng.choice(TRAINING_PLACES),
            training_time=time)
    # Matches: 70 on weekends, home or away.
    match_teams = [t for t in teams if t["category"] not in ("U7",)]
    for n in range(70):
        team = match_teams[(n * 3) % len(match_teams)]
        week = playing_weeks[(n * 2 + n // 17) % len(playing_weeks)]
        opponent, ground = OPPONENTS[(n * 5 + team["id"]) % len(OPPONENTS)]
        home = n % 2 == 0
        sunday = team["category"] in ("Seniors", "Veterans", "Feminines")
        date = week + dt.timedelta(days=6 if sunday else 5)
        kick_off = "15:00" if sunday else rng.choice(["10:00", "10:30", "14:00", "15:30"])
        hour = int(kick_off[:2]) - 1
        title = COMPETITIONS.get(team["category"], "Plateau %s" % team["category"])
        if n % 9 == 4:
            title = "Coupe du district - %s" % team["category"]
        elif n % 11 == 6:
            title = "Match amical"
        convoked = n % 3 != 2
        add(team, "match", date, match_opponent=opponent, match_location=HOME_GROUND if home else ground,
            match_time=kick_off, competition_title=title,
            convocation_location=("Club house" if home else "Parking du stade") if convoked else "",
            convocation_time=("%02d:%s" % (hour, kick_off[3:])) if convoked else "")
    # Meals: 10 (team dinners, the Christmas meal, the end-of-season barbecue).
    meals = ["Repas de rentree", "Repas de Noel", "Galette des rois", "Soiree couscous", "Barbecue de fin de saison"]
    for n in range(10):
        team = teams[(n * 4 + 3) % len(teams)]
        date = SEASON_START + dt.timedelta(days=12 + n * 29)
        add(team, "repas", date, training_location="Club house", training_time="19:30",
            competition_title=meals[n % len(meals)])
    # Meetings: 10, some for given member roles only.
    meetings = [("Reunion des educateurs", ["coach"]), ("Bureau du club", ["admin"]),
                ("Reunion parents U11", ["parent"]), ("Assemblee generale", []),
                ("Point arbitrage", ["coach", "admin"])]
    for n in range(10):
        title, roles = meetings[n % len(meetings)]
        if roles:
            title = "%s [[roles:%s]]" % (title, ",".join(roles))
        date = SEASON_START + dt.timedelta(days=20 + n * 28)
        add(teams[0], "reunion", date, training_location="Salle du club", training_time="20:00",
            competition_title=title)

    events.sort(key=lambda e: (e["training_date"], e["training_time"] or e["match_time"], e["team_id"]))
    for index, event in enumerate(events):
        event["id"] = index + 1
        created = dt.date(2026, 8, 25) + dt.timedelta(days=index % 20)
        event["created_at"] = stamp(created)
        event["updated_at"] = stamp(created)
        ordered = {"id": event.pop("id")}
        ordered.update(event)
        events[index] = ordered
    return events


def build_match_data(rng, events, players, teams):
    by_team = {}
    for player in players:
        by_team.setdefault(player["team_id"], []).append(player)
    team_names = {str(t["id"]): t["name"] for t in teams}
    matches = [e for e in events if e["type"] == "match"]

    def entry(player):
        return {"player_id": str(player["id"]), "player_name": "%s %s" % (player["first_name"], player["last_name"])}

    convocations, attendance, stats, tactics = [], [], [], []
    for n, match in enumerate(matches):
        squad = by_team.get(match["team_id"], [])
        date = dt.date.fromisoformat(match["training_date"])
        if not squad:
            continue
        if match["convocation_time"] and n % 2 == 0:
            chosen = rng.sample(squad, min(len(squad), rng.randint(11, 14)))
            convocations.append({
                "match_id": str(match["id"]),
                "team_id": match["team_id"],
                "convocation_location": match["convocation_location"],
                "convocation_date": match["training_date"],
                "convocation_time": match["convocation_time"],
                "is_published": 0 if date > DEMO_TODAY and n % 5 == 0 else 1,
                "players": [entry(p) for p in chosen],
                "updated_at": stamp(date - dt.timedelta(days=3), 18),
            })
            answered = rng.sample(chosen, max(1, len(chosen) * 2 // 3))
            absent = answered[: max(1, len(answered) // 5)]
            attendance.append({
                "match_id": str(match["id"]),
                "team_id": match["team_id"],
                "present": [entry(p) for p in answered if p not in absent],
                "absent": [entry(p) for p in absent],
            })
            if date > DEMO_TODAY and len(tactics) < 3:
                slots = []
                layout = [("gk", "GB", 0.5, 0.92), ("lb", "DG", 0.15, 0.72), ("cb1", "DC", 0.38, 0.75),
                          ("cb2", "DC", 0.62, 0.75), ("rb", "DD", 0.85, 0.72), ("cm1", "MC", 0.3, 0.5),
                          ("cm2", "MC", 0.5, 0.55), ("cm3", "MC", 0.7, 0.5), ("lw", "AG", 0.2, 0.25),
                          ("st", "BU", 0.5, 0.18), ("rw", "AD", 0.8, 0.25)]
                for (slot_id, label, x, y), player in zip(layout, chosen):
                    slots.append({"slot_id": slot_id, "label": label, "player_id": str(player["id"]),
                                  "player_name": entry(player)["player_name"], "x": x, "y": y})
                tactics.append({"match_id": str(match["id"]), "team_id": match["team_id"], "formation": "4-3-3",
                                "slots": slots})
        if date < DEMO_TODAY:
            goals = []
            for _ in range(rng.randint(0, 5)):
                scorer = rng.choice(squad)
                passer = rng.choice(squad) if rng.random() < 0.6 else None
                if passer is scorer:
                    passer = None
                goals.append({"type": "goal", "minute": rng.randint(1, 90),
                              "player_name": entry(scorer)["player_name"],
                              "assister_name": entry(passer)["player_name"] if passer else ""})
            goals.sort(key=lambda g: g["minute"])
            stats.append({"id": len(stats) + 1, "match_id": str(match["id"]), "team_id": match["team_id"],
                          "team_label": team_names[match["team_id"]], "match_date": match["training_date"],
                          "events": goals})
    # Training attendance for a few sessions before the demo day.
    trainings = [e for e in events if e["type"] == "training" and dt.date.fromisoformat(e["training_date"]) < DEMO_TODAY]
    for training in trainings[::6]:
        squad = by_team.get(training["team_id"], [])
        if len(squad) < 4:
            continue
        answered = rng.sample(squad, len(squad) // 2)
        attendance.append({
            "match_id": str(training["id"]),
            "team_id": training["team_id"],
            "present": [entry(p) for p in answered[2:]],
            "absent": [entry(p) for p in answered[:2]],
        })
    return convocations, attendance, stats, tactics


def build_flags(teams, next_matches):
    """A few postponement flags on fixtures of the match-data service."""
    flags = []
    for team in [t for t in teams if t["is_scorenco"]][:3]:
        fixtures = next_matches.get(team["scorenco_team_id"], {}) if isinstance(next_matches, dict) else {}
        items = fixtures.get("competitions_event_detail_by_team_id", []) if isinstance(fixtures, dict) else []
        match_id = str(items[0]["id"]) if items and isinstance(items[0], dict) and "id" in items[0] else \
            str(880000 + team["id"])
        flags.append({"match_id": match_id, "team_id": team["scorenco_team_id"],
                      "postponed": 0 if len(flags) == 1 else 1})
    return flags


def merge_fragment(store, fragment, origin):
    if not isinstance(fragment, dict):
        raise SystemExit("%s: a fragment must be a JSON object of collections" % origin)
    for name, value in fragment.items():
        current = store.get(name)
        if isinstance(value, list) and isinstance(current, list):
            positions = {json.dumps(item.get("id")): i for i, item in enumerate(current)
                         if isinstance(item, dict) and "id" in item}
            for item in value:
                key = json.dumps(item.get("id")) if isinstance(item, dict) and "id" in item else None
                if key is not None and key in positions:
                    current[positions[key]] = item
                else:
                    if key is not None:
                        positions[key] = len(current)
                    current.append(item)
        elif isinstance(value, dict) and isinstance(current, dict):
            current.update(value)
        else:
            store[name] = value


def read_fragments(fragments_dir):
    fragments = []
    for path in sorted(glob.glob(os.path.join(fragments_dir, "*.json"))):
        with open(path, encoding="utf-8") as handle:
            try:
                fragments.append((path, json.load(handle)))
            except json.JSONDecodeError as error:
                raise SystemExit("%s: not JSON (%s)" % (path, error))
    return fragments


def build(fragments_dir):
    fragments = read_fragments(fragments_dir)
    linked, next_matches = [], {}
    for _path, fragment in fragments:
        if isinstance(fragment, dict):
            linked += [t for t in fragment.get("scorenco_linked_teams", []) if isinstance(t, dict)]
            if isinstance(fragment.get("scorenco_next_matches"), dict):
                next_matches.update(fragment["scorenco_next_matches"])

    rng = random.Random(20260901)
    categories = build_categories()
    teams = build_teams()
    link_to_match_data(teams, linked)
    players = build_players(rng, teams)
    users = build_users(rng, teams, players)
    events = build_events(rng, teams)
    convocations, attendance, stats, tactics = build_match_data(rng, events, players, teams)
    flags = build_flags(teams, next_matches)
    store = {
        "custom_categories": categories,
        "custom_teams": teams,
        "players": players,
        "users": users,
        "events": events,
        "convocations": convocations,
        "attendance": attendance,
        "match_stats": stats,
        "match_flags": flags,
        "coach_tactics": tactics,
    }
    for path, fragment in fragments:
        merge_fragment(store, fragment, path)
    agree_rankings_with_results(store)
    store["uploads"] = build_uploads(store)
    return store


def match_list(document):
    """The matches of a previous- or next-matches document, as the match-data service lists them."""
    if isinstance(document, list):
        return [m for m in document if isinstance(m, dict)]
    if isinstance(document, dict):
        for key in ("competitions_event_detail_by_team_id", "data", "items", "results", "matchs", "matches"):
            if isinstance(document.get(key), list):
                return [m for m in document[key] if isinstance(m, dict)]
    return []


def ranking_tables(document):
    """Every list of ranking rows of a ranking document."""
    competitions = []
    if isinstance(document, dict):
        season = document.get("season")
        if isinstance(season, dict):
            competitions += season.get("last_competition_with_ranking") or []
        for entry in document.get("teams_team_in_season") or []:
            if isinstance(entry, dict):
                competitions += entry.get("last_competition_with_ranking") or []
    return [c["rankings"] for c in competitions if isinstance(c, dict) and isinstance(c.get("rankings"), list)]


def agree_rankings_with_results(store):
    """A club team's row of its ranking counts the results its previous matches list (the coach
    dashboard shows both, the one as a strip of results, the other as its legend), and the table is
    ordered again by points, goal difference and goals scored."""
    previous = store.get("scorenco_previous_matches", {})
    rankings = store.get("scorenco_rankings", {})
    for team_id, document in previous.items():
        wins = draws = losses = scored = conceded = 0
        for match in match_list(document):
            sides = match.get("teams") or []
            own = next((t for t in sides if str(t.get("team_id")) == team_id), None)
            other = next((t for t in sides if str(t.get("team_id")) != team_id), None)
            if own is None or other is None:
                continue
            mine, theirs = int(own["score"]), int(other["score"])
            wins, draws, losses = wins + (mine > theirs), draws + (mine == theirs), losses + (mine < theirs)
            scored, conceded = scored + mine, conceded + theirs
        for rows in ranking_tables(rankings.get(team_id)):
            row = next((r for r in rows if str(r.get("team_id")) == team_id), None)
            if row is None:
                continue
            row.update({"played": wins + draws + losses, "win": wins, "draw": draws, "loss": losses,
                        "goals_for": scored, "goals_against": conceded, "pts": 3 * wins + draws})
            rows.sort(key=lambda r: (-r["pts"], r["goals_against"] - r["goals_for"], -r["goals_for"]))
            for rank, entry in enumerate(rows, 1):
                entry["rank"] = rank


def build_uploads(store):
    """The media the seed's addresses name, served by the backend as the site serves its uploads:
    the club logo is the club's crest (club-logo.png beside this script, rendered from
    app/assets/art/logo.svg by app/assets/art/render.sh)."""
    uploads = dict(store.get("uploads", {}))
    branding = store.get("club_branding", {})
    logo_path = branding.get("logo_url", "") if isinstance(branding, dict) else ""
    if logo_path.startswith("/wp-content/uploads/"):
        with open(os.path.join(HERE, "club-logo.png"), "rb") as handle:
            uploads[logo_path] = {
                "content_type": "image/png",
                "data": base64.b64encode(handle.read()).decode("ascii"),
            }
    return uploads


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--output", default=os.path.join(HERE, "demo.json"))
    parser.add_argument("--fragments", default=os.path.join(HERE, "fragments"))
    args = parser.parse_args(argv)
    store = build(args.fragments)
    text = json.dumps(store, ensure_ascii=False, indent=1) + "\n"
    with open(args.output, "w", encoding="utf-8", newline="\n") as handle:
        handle.write(text)
    counts = ", ".join("%s %d" % (k, len(v)) for k, v in store.items() if isinstance(v, list))
    print("wrote %s (%s)" % (os.path.relpath(args.output), counts))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
