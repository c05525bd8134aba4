#!/usr/bin/env python3
"""Writes a club-sim seed of a large club: the demo club (branding, teams, events, accounting,
sign-in accounts, ...) with 5,000 generated players and 1,000 user accounts in place of its own, and
when asked, generated events and accounting transactions filling the demo's up to the counts given.
Names carry accents of several scripts; one player in ten is linked to an account (so that the
desktop's index merges some rows) and one in twenty repeats another's name without its accents.
   bench/big_club_seed.py DEMO_SEED OUT [players] [users] [events] [transactions]
The output depends on nothing but its arguments (fixed random seed)."""
import json
import random
import sys
import unicodedata

FIRST = ["Lina", "Hugo", "Zoé", "Léo", "Inès", "Noah", "Chloé", "Adam", "Jade", "Éloïse", "Marc",
         "Sarah", "Yanis", "Emma", "Théo", "Louise", "Łucja", "Søren", "Đorđe", "Ахмед", "Ömer",
         "Ελένη", "Ñuño", "Zoë", "Anaïs", "François", "Žofie", "Mădălina", "Şükrü", "Aurélien"]
LAST = ["Martin", "Bernard", "Dubois", "Thomas", "Robert", "Richard", "Petit", "Durand", "Leroy",
        "Moreau", "Simon", "Laurent", "Lefèvre", "Michel", "Garcia", "Roux", "Wiśniewska", "Øster",
        "Kovačić", "Иванов", "Yılmaz", "Παππάς", "Muñoz", "Brontë", "Nguyễn", "Dvořák", "Gómez",
        "Müller", "Hervé-Bézier", "D'Aubigné"]
CITIES = ["Valbrune", "Orsimont", "Saint-Aubin-les-Pres", "Bréval", "Montfaucon"]
STREETS = ["rue des Lilas", "avenue Jean Jaures", "chemin du Moulin", "place de l'Église"]
METHODS = ["cb", "cheque", "especes", "virement"]


def strip_accents(text):
    return "".join(c for c in unicodedata.normalize("NFD", text) if unicodedata.category(c) != "Mn")


def fill_events(seed, count, team_ids, rng):
    """Trainings and matches over the season, after the demo's own events."""
    events = seed["events"]
    next_id = max((e["id"] for e in events), default=0) + 1
    while len(events) < count:
        day = "2026-%02d-%02d" % (rng.randint(1, 12), rng.randint(1, 28))
        match = rng.random() < 0.35
        events.append({
            "id": next_id,
            "team_id": rng.choice(team_ids),
            "type": "match" if match else "training",
            "training_location": "" if match else "Stade Municipal de Valbrune",
            "training_date": day,
            "training_time": "" if match else "18:00",
            "match_opponent": "US Saint-Aubin" if match else "",
            "match_location": "Stade Municipal de Valbrune" if match else "",
            "match_time": "15:00" if match else "",
            "match_opponent_logo_url": "",
            "convocation_location": "Club house" if match else "",
            "convocation_time": "14:00" if match else "",
            "competition_title": "Championnat" if match else "",
            "created_at": "2026-08-25 10:00:00",
            "updated_at": "2026-08-25 10:00:00",
        })
        next_id += 1


def fill_transactions(seed, count, rng):
    """Income and expenses of three seasons, after the demo's own transactions."""
    transactions = seed["accounting_transactions"]
    categories = sorted({t["category"] for t in transactions}) or ["Materiel"]
    index = 0
    while len(transactions) < count:
        day = "20%02d-%02d-%02d" % (rng.randint(24, 26), rng.randint(1, 12), rng.randint(1, 28))
        transactions.append({
            "id": "bench-%06d" % index,
            "date_iso": day,
            "description": "Operation %d" % index,
            "amount": float(rng.randint(5, 900)),
            "type": rng.choice(["income", "expense"]),
            "category": rng.choice(categories),
            "created_at_iso": day + "T10:00:00.000",
        })
        index += 1


def main():
    demo_path, out_path = sys.argv[1], sys.argv[2]
    player_count = int(sys.argv[3]) if len(sys.argv) > 3 else 5000
    user_count = int(sys.argv[4]) if len(sys.argv) > 4 else 1000
    event_count = int(sys.argv[5]) if len(sys.argv) > 5 else 0
    transaction_count = int(sys.argv[6]) if len(sys.argv) > 6 else 0
    rng = random.Random(31)
    with open(demo_path, encoding="utf-8") as f:
        seed = json.load(f)

    # The demo's accounts stay (the sign-in accounts' records among them); generated ones fill up.
    users = list(seed["users"])
    next_id = max(u["id"] for u in users) + 1
    while len(users) < user_count:
        first, last = rng.choice(FIRST), rng.choice(LAST)
        named = rng.random() < 0.8
        roles = [rng.choice(["parent", "player"])] + (["coach"] if rng.random() < 0.03 else [])
        users.append({
            "id": next_id,
            "firebase_uid": "bench-uid-%05d" % next_id,
            "email": "membre%d@club-exemple.fr" % next_id,
            "display_name": "%s %s" % (first, last) if named else "",
            "role": roles[0],
            "roles": roles,
            "account_status": "active",
            "coach_scope": "",
            "coach_team_ids": [],
            "coach_categories": [],
            "player_categories": [],
            "parent_child_ids": [],
            "last_seen_at": "2026-12-0%d 18:30:00" % rng.randint(1, 9),
            "created_at": "2026-0%d-1%d 10:00:00" % (rng.randint(1, 9), rng.randint(0, 9)),
        })
        next_id += 1

    team_ids = [str(t["id"]) for t in seed["custom_teams"]] or ["1"]
    players = []
    for i in range(player_count):
        if i % 20 == 19 and players:
            # The same person typed again without accents: the index merges the two rows.
            twin = players[rng.randrange(len(players))]
            first, last = strip_accents(twin["first_name"]), strip_accents(twin["last_name"]).upper()
        else:
            first, last = "%s %d" % (rng.choice(FIRST), i % 97), rng.choice(LAST)
        linked = rng.random() < 0.1
        paid = rng.random() < 0.7
        players.append({
            "id": i + 1,
            "team_id": rng.choice(team_ids),
            "first_name": first,
            "last_name": last,
            "gender": rng.choice(["Masculin", "Feminin"]),
            "category": "U%d" % rng.randint(7, 18) if rng.random() < 0.9 else "Seniors",
            "birth_date": "20%02d-%02d-%02d" % (rng.randint(5, 19), rng.randint(1, 12), rng.randint(1, 28))
            if rng.random() < 0.8 else "",
            "image_url": "",
            "linked_firebase_uid": "",
            "linked_user_id": str(rng.choice(users)["id"]) if linked else "",
            "address": "%d %s" % (rng.randint(1, 120), rng.choice(STREETS)) if rng.random() < 0.7 else "",
            "postal_code": "36%03d" % rng.randint(0, 999),
            "city": rng.choice(CITIES),
            "phone": "06%08d" % rng.randint(0, 99999999) if rng.random() < 0.75 else "",
            "email": "joueur%d@exemple.fr" % (i + 1),
            "license_number": "%010d" % rng.randint(0, 9999999999),
            "payment_amount": "%d" % rng.choice([90, 120, 150]) if paid else "",
            "payment_method": rng.choice(METHODS) if paid and rng.random() < 0.9 else "",
            "payment_season": "2026 - 2027" if paid else "",
            "medical_certificate_url": "",
            "medical_certificate_date": "20%02d-%02d-%02d" % (rng.randint(23, 26), rng.randint(1, 12),
                                                              rng.randint(1, 28)) if rng.random() < 0.8 else "",
            "medical_certificate_name": "",
        })

    seed["users"] = users
    seed["players"] = players
    fill_events(seed, event_count, team_ids, rng)
    fill_transactions(seed, transaction_count, rng)
    with open(out_path, "w", encoding="utf-8") as f:
        json.dump(seed, f, ensure_ascii=False)


if __name__ == "__main__":
    main()
