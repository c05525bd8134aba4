#!/usr/bin/python3
"""Drives the running demo program and saves a picture of each screen it reaches.

Started by scripts/screenshots through scripts/demo (ZELK_DEMO_DRIVER), inside the program's private
session: it finds the program's widgets through the accessibility tree (AT-SPI, python3-pyatspi),
clicks their centre and types with xdotool, and saves the screen (the program's window fills it)
with ImageMagick's import.

    screenshots-driver.py OUTPUT_FOLDER

Every picture it cannot take is reported on the standard error, and the run goes on from a known
screen; the exit status is 1 when a picture is missing.
"""

import datetime
import os
import re
import subprocess
import sys
import time

import pyatspi

OUT = sys.argv[1] if len(sys.argv) > 1 else "screenshots"
APP_PID = os.environ.get("ZELK_DEMO_APP_PID", "")
SIZE = (1280, 720)
SMALL = (1024, 640)
ADMIN = ("admin@fcvo.fr", "Demo-Admin-2025")
COACH = ("coach@fcvo.fr", "Demo-Coach-2025")

taken = []
missing = []


class Missing(Exception):
    """A control or screen that did not show up."""


# ---- the window ----

def xdotool(*args):
    return subprocess.run(["xdotool", *map(str, args)], check=False, capture_output=True, text=True).stdout


def program_window(timeout=60):
    end = time.time() + timeout
    while time.time() < end:
        ids = xdotool("search", "--onlyvisible", "--pid", APP_PID).split() if APP_PID else []
        if not ids:
            ids = xdotool("search", "--onlyvisible", "--name", "Football Club Valbrune Orsimont").split()
        if ids:
            return ids[0]
        time.sleep(0.2)
    raise Missing("the program's window did not open")


def place_window(size):
    window = program_window()
    xdotool("windowmove", window, 0, 0)
    xdotool("windowsize", window, size[0], size[1])
    time.sleep(0.8)


# ---- the accessibility tree ----

def application(timeout=60):
    end = time.time() + timeout
    while time.time() < end:
        desktop = pyatspi.Registry.getDesktop(0)
        for i in range(desktop.childCount):
            app = desktop.getChildAtIndex(i)
            if app is not None and app.name == "ZELK":
                return app
        time.sleep(0.3)
    raise Missing("the program is not in the accessibility tree (is QT_LINUX_ACCESSIBILITY_ALWAYS_ON set?)")


def showing(node):
    try:
        return node.getState().contains(pyatspi.STATE_SHOWING)
    except Exception:
        return False


def extents(node):
    box = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return box.x, box.y, box.width, box.height


def on_screen(node):
    try:
        x, y, w, h = extents(node)
    except Exception:
        return False
    cx, cy = x + w // 2, y + h // 2
    return w > 0 and h > 0 and 0 <= cx < screen[0] and 0 <= cy < screen[1]


def sorted_depth_first(root):
    out = []

    def walk(node, depth):
        if depth > 80:
            return
        try:
            count = node.childCount
        except Exception:
            return
        for i in range(count):
            try:
                child = node.getChildAtIndex(i)
            except Exception:
                continue
            if child is None or not showing(child):
                continue
            out.append(child)
            walk(child, depth + 1)

    walk(root, 0)
    return out


def matches(node, name, role, tip):
    try:
        if role is not None and node.getRoleName() != role:
            return False
        if name is not None and node.name != name:
            return False
        if tip is not None and node.description != tip:
            return False
    except Exception:
        return False
    return True


def find_all(name=None, role=None, tip=None, visible=True):
    return [n for n in sorted_depth_first(application())
            if matches(n, name, role, tip) and (not visible or on_screen(n))]


def find(name=None, role=None, tip=None, timeout=8.0, last=True, index=None):
    """The control with that accessible name (or tooltip) shown on the screen; the last one in tree
    order by default, which is the one of a dialog over its page."""
    end = time.time() + timeout
    while True:
        found = find_all(name, role, tip)
        if found:
            if index is not None:
                if index < len(found):
                    return found[index]
            else:
                return found[-1] if last else found[0]
        if time.time() >= end:
            raise Missing("no %s %r%s on the screen" % (role or "control", name if name is not None else tip,
                                                         " (tooltip)" if name is None else ""))
        time.sleep(0.3)


def exists(name=None, role=None, tip=None):
    return bool(find_all(name, role, tip))


def click(node, settle=0.8):
    x, y, w, h = extents(node)
    xdotool("mousemove", x + w // 2, y + h // 2, "click", "1")
    time.sleep(settle)


def click_on(name=None, role=None, tip=None, settle=0.8, **where):
    click(find(name, role, tip, **where), settle)


def key(*names, settle=0.5):
    for name in names:
        xdotool("key", name)
    time.sleep(settle)


def type_text(text, settle=0.3):
    xdotool("type", "--delay", "20", text)
    time.sleep(settle)


def scroll_down(times=5, at=(780, 420), button=5):
    """Turns the wheel over `at`: down (button 5), up (4) or, with Shift's meaning, right (7)."""
    xdotool("mousemove", at[0], at[1])
    for _ in range(times):
        xdotool("click", button)
    time.sleep(0.6)


def scroll_up(times=5, at=(780, 420)):
    scroll_down(times, at, button=4)


def scroll_to(name=None, role=None, tip=None, most=40):
    """Turns the wheel down a few steps at a time until the control shows on the screen."""
    for _ in range(0, most, 3):
        found = find_all(name, role, tip)
        if found:
            return found[0]
        scroll_down(3)
    raise Missing("no %s %r below" % (role or "control", name if name is not None else tip))


# ---- pictures ----

def shot(name):
    path = os.path.join(OUT, name + ".png")
    os.makedirs(OUT, exist_ok=True)
    done = subprocess.run(["import", "-window", "root", "-crop", "%dx%d+0+0" % screen, "+repage", path],
                          check=False, capture_output=True, text=True)
    if done.returncode != 0:
        raise Missing("import failed: " + done.stderr.strip())
    taken.append(name)
    print("screenshots: " + name, flush=True)


def attempt(name, action, recover=None):
    """Runs one step that ends in pictures; a failure is reported and the program brought back."""
    try:
        action()
    except Exception as error:  # pylint: disable=broad-except
        missing.append(name)
        print("screenshots: could not take %s: %s" % (name, error), file=sys.stderr, flush=True)
        try:
            (recover or back_to_frame)()
        except Exception as again:  # pylint: disable=broad-except
            print("screenshots: could not come back after %s: %s" % (name, again), file=sys.stderr, flush=True)


def settle(seconds=1.5):
    time.sleep(seconds)


# ---- ways back ----

def close_overlays(times=3):
    for _ in range(times):
        key("Escape", settle=0.4)


def back_to_frame():
    """Closes what covers the desktop frame and leaves every full page."""
    for _ in range(6):
        if exists("Tableau de bord", "push button") or exists("Espace coach", "push button"):
            close_overlays(2)
            if exists("Tableau de bord", "push button") or exists("Espace coach", "push button"):
                return
        back = find_all(tip="Retour") + find_all(name="Retour")
        if back:
            click(back[-1])
        else:
            key("Escape")
    raise Missing("the desktop frame did not come back")


def section(label, settle_time=2.0):
    close_overlays(1)
    click_on(label, "push button")
    settle(settle_time)
    if label == "Tableau de bord":
        dismiss_update_prompt()


def dismiss_update_prompt(timeout=4.0):
    """Choosing the dashboard offers the published update again (as the frame is specified to)."""
    try:
        click(find("Plus tard", "push button", timeout=timeout))
    except Missing:
        pass


# ---- the steps ----

def splash_and_sign_in(account, picture_pages):
    if picture_pages:
        try:
            find(name="Se connecter", role="push button", timeout=1.0)
        except Missing:
            time.sleep(0.5)
            shot("splash")
    field = find("Email", "text", timeout=30)
    if picture_pages:
        shot("sign-in")
    click(field, 0.3)
    key("ctrl+a", "BackSpace", settle=0.1)
    type_text(account[0])
    click_on("Mot de passe", "password text", settle=0.3)
    key("ctrl+a", "BackSpace", settle=0.1)
    type_text(account[1])
    click_on("Se connecter", "push button", settle=1.0)


def wait_for_frame(first_item, timeout=40):
    find(first_item, "push button", timeout=timeout)
    settle(4.0)


def admin_start():
    wait_for_frame("Tableau de bord")
    # The demo publishes a newer version: its prompt covers the dashboard once signed in.
    try:
        later = find("Plus tard", "push button", timeout=8)
        shot("dialog-update-prompt")
        click(later)
    except Missing:
        print("screenshots: no update prompt appeared", file=sys.stderr, flush=True)
    settle(1.0)
    shot("section-dashboard")
    scroll_down(8)
    shot("section-dashboard-below")


SECTIONS = [
    ("Effectif", "section-players"),
    ("Equipes", "section-teams"),
    ("Utilisateurs", "section-users"),
    ("Demande", "section-access"),
    ("Calendrier", "section-events"),
    ("Comptabilite", "section-accounting"),
    ("Support", "section-support"),
    ("Parametres", "section-settings"),
]


def admin_sections():
    for label, name in SECTIONS:
        def take(label=label, name=name):
            section(label, 3.0)
            shot(name)
            if label in ("Effectif", "Calendrier", "Comptabilite", "Parametres"):
                if label == "Calendrier":
                    # The day agenda under the month grid, with today's events.
                    scroll_to(tip="Actions")
                    scroll_down(2)
                else:
                    scroll_down(8)
                shot(name + "-below")
        attempt(name, take)


def dialog(name, opener, closer=None):
    """Opens a dialog, pictures it and closes it (its "Annuler" or "Fermer", else Escape)."""
    def take():
        opener()
        settle(1.2)
        shot(name)
        if closer is not None:
            closer()
        else:
            close_dialog()
    attempt(name, take)


def close_dialog():
    for label in ("Annuler", "Fermer", "Plus tard"):
        found = find_all(label, "push button") or find_all(tip=label)
        if found:
            click(found[-1])
            return
    key("Escape")


def status_value(caption):
    """The value under a caption of the first roster card ("LICENCE", "CERTIFICAT", "PAIEMENT")."""
    head = find(caption, "label", last=False)
    x, y, w, h = extents(head)
    for node in find_all(role="label"):
        nx, ny, nw, nh = extents(node)
        if nx >= x + 20 and ny > y and ny - y < 40 and nx < x + w:
            return node
    raise Missing("no value under " + caption)


def same_row(anchor, name=None, role="push button", tip=None):
    """The control named so on the row of `anchor` (same height on the screen)."""
    ax, ay, aw, ah = extents(anchor)
    middle = ay + ah // 2
    for node in find_all(name, role, tip):
        x, y, w, h = extents(node)
        if y <= middle <= y + h + 12 and y + h >= middle - 12:
            return node
    raise Missing("no %r on the row of %r" % (name or tip, anchor.name))


def admin_dialogs():
    # Players section: the add, quick-change, renewal and deletion dialogs, a profile and its edit.
    attempt("section-players-open", lambda: section("Effectif", 3.0))
    dialog("dialog-player-create", lambda: click_on(tip="Ajouter un joueur"))
    dialog("dialog-licence", lambda: click(status_value("LICENCE")))
    dialog("dialog-certificate", lambda: click(status_value("CERTIFICAT")))
    dialog("dialog-date-picker", lambda: (click(status_value("CERTIFICAT"), 1.2), click_on(tip="Ouvrir le calendrier")),
           close_two)
    dialog("dialog-payment", lambda: click(status_value("PAIEMENT")))
    dialog("dialog-payment-methods", open_payment_methods, lambda: (key("Escape"), close_dialog()))
    dialog("dialog-renew-payments", lambda: click_on("Renouvellement", "push button"))
    dialog("dialog-delete-player", lambda: click_on(tip="Supprimer", last=False))

    def profile():
        section("Effectif", 2.0)
        card_names = [n for n in find_all(role="label") if n.name.isupper() is False and " " in n.name
                      and n.name.split(" ")[-1].isupper() and extents(n)[0] > 360]
        if not card_names:
            raise Missing("no player card")
        click(card_names[0], 2.5)
        shot("section-players-profile")
        scroll_down(8)
        shot("section-players-profile-below")
        scroll_up(8)
    attempt("section-players-profile", profile)
    dialog("dialog-player-edit", lambda: click_on("Modifier", "push button"))
    attempt("back-to-roster", lambda: section("Effectif"))

    # Teams section.
    attempt("section-teams-open", lambda: section("Equipes", 3.0))
    dialog("dialog-teams-add", lambda: click_on("Ajouter", "push button"))
    dialog("dialog-team-create", lambda: (click_on("Ajouter", "push button", settle=1.2),
                                          click_on("Ajouter une equipe", "push button")))
    dialog("dialog-category-create", lambda: (click_on("Ajouter", "push button", settle=1.2),
                                              click_on("Ajouter une categorie", "push button")))
    dialog("dialog-team-manage", lambda: click(team_manage_button()))
    dialog("dialog-team-delete", lambda: click(same_row(team_manage_button(), tip="Supprimer")))

    # Users section.
    attempt("section-users-open", lambda: section("Utilisateurs", 3.0))
    dialog("dialog-user-actions", lambda: click_on(tip="Modifier", last=False))
    for label, name in (("Modifier Nom Prenom", "dialog-user-rename"), ("Changer mot de passe", "dialog-user-password"),
                        ("Changer role", "dialog-user-roles")):
        dialog(name, lambda label=label: (click_on(tip="Modifier", last=False, settle=1.2), click_on(label)))
    dialog("dialog-user-ban", lambda: click_on(tip="Bannir", last=False))
    dialog("dialog-user-delete", lambda: click_on(tip="Supprimer", last=False))

    # Access requests: the player check of a player's request.
    attempt("section-access-open", lambda: section("Demande", 3.0))
    # Yanis Haddad asks for the player role in the demo data.
    dialog("dialog-access-player-check", lambda: click(same_row(find("Yanis HADDAD", "label"), tip="Valider"), 2.0))
    dialog("dialog-access-create-player",
           lambda: (click(same_row(find("Yanis HADDAD", "label"), tip="Valider"), 2.0),
                    click_on("Creer un joueur", "push button", settle=1.5)), close_two)

    # Calendar.
    attempt("section-events-open", lambda: section("Calendrier", 3.0))
    dialog("dialog-events-filter", lambda: click_on("Filtre", "push button"))
    dialog("dialog-event-create", lambda: click(find_event_create_button()))
    dialog("dialog-event-create-match", lambda: (click(find_event_create_button(), 1.2), click_on("Match", "push button")))
    dialog("dialog-event-team-list", lambda: (click(find_event_create_button(), 1.2),
                                              click(find(role="combo box", last=False))),
           lambda: (key("Escape"), close_dialog()))
    dialog("dialog-event-dates-picker", lambda: (click(find_event_create_button(), 1.2),
                                                 click_on("Choisir les dates", "push button")), close_two)
    dialog("dialog-event-time-picker", lambda: (click(find_event_create_button(), 1.2),
                                                click_on(tip="Heure", role="text")), close_two)
    # The "..." menu of an event of the day agenda, under the month grid (today's events).
    dialog("menu-event-options", lambda: (close_overlays(3), click(scroll_to(tip="Actions"))),
           lambda: (key("Escape"), scroll_up(40)))

    # Accounting.
    attempt("section-accounting-open", lambda: section("Comptabilite", 3.0))
    dialog("dialog-transaction-create", lambda: click_on("Nouveau", "push button"))
    dialog("dialog-opening-balance", lambda: click_on(tip="Solde de l annee d avant"))
    # Menus are not in the accessibility tree: their entries are chosen with the keyboard.
    dialog("menu-transaction-actions", lambda: click_on(tip="Actions", last=False), lambda: key("Escape"))
    dialog("dialog-transaction-edit", lambda: (click_on(tip="Actions", last=False, settle=1.0),
                                               key("Down", "Return")))
    dialog("dialog-transaction-delete", lambda: (click_on(tip="Actions", last=False, settle=1.0),
                                                 key("Down", "Down", "Return")))

    # Support.
    attempt("section-support-open", lambda: section("Support", 3.0))
    dialog("dialog-support-conversation", lambda: click_on(tip="Voir", last=False))
    dialog("dialog-support-delete", lambda: click_on(tip="Supprimer", last=False))


def team_manage_button():
    """The first "Gerer" of the teams table, brought into view when the table is wider than its
    room (its actions column then stands past the right edge)."""
    for _ in range(3):
        found = find_all("Gerer", "push button")
        if found:
            return found[0]
        scroll_down(10, at=(760, 500), button=7)
    raise Missing("no push button 'Gerer' on the screen")


def find_event_create_button():
    for node in find_all(role="push button"):
        if node.name.replace("\n", " ") == "Nouvel Evenement":
            return node
    raise Missing("no \"Nouvel Evenement\" button")


def open_payment_methods():
    click(status_value("PAIEMENT"), 1.2)
    click_on(role="combo box", settle=1.0)


def close_two():
    """Closes a dialog opened from another dialog, then that one."""
    close_dialog()
    settle(1.2)
    close_dialog()


def admin_menus():
    attempt("section-dashboard-open", lambda: section("Tableau de bord", 2.5))
    dialog("menu-notifications", lambda: click_on(tip="Notifications"), lambda: key("Escape"))
    dialog("menu-profile", lambda: click_on(tip="Profil"), lambda: key("Escape"))

    def search():
        field = find(tip="Rechercher un joueur ou un utilisateur...", role="text")
        click(field, 0.3)
        type_text("ma", 1.0)
    dialog("menu-search", search, lambda: (key("ctrl+a", "BackSpace"), key("Escape")))


HOME_TILES = [
    ("Utilisateurs", "page-users"),
    ("Joueurs", "page-players"),
    ("Demandes", "page-access"),
    ("Push", "page-push"),
    ("Equipes", "page-teams"),
    ("Sponsors", "page-sponsors"),
    ("Calendrier", "page-trainings-matches"),
    ("Slides home", "page-slides"),
]


def open_home():
    back_to_frame()
    click_on("Home Admin", "push button", settle=2.5)


def home_tile(title):
    for _ in range(4):
        for node in find_all(title, "label"):
            x, y, w, h = extents(node)
            if y > 300:  # the shortcut tiles, below the figures of the home
                return node
        scroll_down(4, at=(640, 500))
    raise Missing("no tile " + title)


def leave_page():
    """The back control of the full page shown: its "Retour", else the round button without text at
    its top left (the coaching pages)."""
    back = find_all(tip="Retour") or find_all("Retour", "push button") or [n for n in find_all(role="push button")
                                       if not n.name and not n.description and extents(n)[0] < 100
                                       and extents(n)[1] < 100]
    if not back:
        raise Missing("no way back from this page")
    click(back[-1], 1.5)


def full_pages():
    def home():
        open_home()
        shot("page-admin-home")
        scroll_down(8, at=(640, 500))
        shot("page-admin-home-below")
    attempt("page-admin-home", home)
    for title, name in HOME_TILES:
        def take(title=title, name=name):
            open_home()
            click(home_tile(title), 3.0)
            shot(name)
            if name == "page-trainings-matches":
                live_match()
            if name == "page-slides":
                click_on(tip="Parametres de bascule", settle=2.5)
                shot("page-result-display-settings")
                leave_page()
            leave_page()
        attempt(name, take)
    attempt("back-to-frame", back_to_frame)


def live_match():
    """The trainings and matches page leads to the live match page through a played match of its day
    list: the demo's match data hold one for the seniors every week, the last three days ago."""
    click_on("Seniors", "push button", settle=2.5)
    day = datetime.date.today() - datetime.timedelta(days=3)
    if day.month != datetime.date.today().month:
        click_on(tip="Mois precedent", settle=2.0)
    click_on(str(day.day), "push button", settle=2.0)
    scroll_down(10, at=(640, 400))
    labels = find_all(role="label")
    for above, below in zip(labels, labels[1:]):
        if re.match(r"^\d+ - \d+ ", below.name):
            click(above, 3.5)
            # A played match asks first for the scorers that its score misses.
            if exists("Buteurs manquants", "label"):
                shot("dialog-live-missing-scorers")
                scroll_down(20, at=(884, 400))  # beside the fields, whose drop-downs take the wheel
                click_on("Annuler", "push button", settle=1.5)
            shot("page-live-match")
            leave_page()
            return
    raise Missing("no played match on " + day.isoformat())


def choose_goalkeeper():
    """The pitch is drawn, not made of controls: the goalkeeper's place is near its bottom middle."""
    pitches = [n for n in find_all(role="filler") if 300 < extents(n)[2] < 600 and 0.6 < extents(n)[2] / max(1, extents(n)[3]) < 0.9
               and n.childCount > 3]
    if not pitches:
        raise Missing("no pitch on the composition board")
    x, y, w, h = extents(pitches[-1])
    xdotool("mousemove", x + w // 2, y + int(h * 0.78), "click", "1")
    time.sleep(1.5)


def small_frame():
    global screen

    def take():
        global screen
        back_to_frame()
        place_window(SMALL)
        screen = SMALL
        settle(1.5)
        for label, name in (("Tableau de bord", "frame-1024x640-dashboard"), ("Effectif", "frame-1024x640-players"),
                            ("Utilisateurs", "frame-1024x640-users"), ("Calendrier", "frame-1024x640-events")):
            section(label, 2.5)
            shot(name)
        dialog("frame-1024x640-menu-profile", lambda: click_on(tip="Profil"), lambda: key("Escape"))
        # Dialogs in the small window: the tallest form and the event dialog.
        dialog("frame-1024x640-dialog-event-create", lambda: click(find_event_create_button()))
        section("Effectif", 2.5)
        dialog("frame-1024x640-dialog-player-create", lambda: click_on(tip="Ajouter un joueur"))
        dialog("frame-1024x640-dialog-delete-player", lambda: click_on(tip="Supprimer", last=False))
    attempt("frame-1024x640", take)
    place_window(SIZE)
    screen = SIZE
    settle(1.0)


def coach_session():
    def sign_out():
        back_to_frame()
        click_on(tip="Profil", settle=1.0)
        key("Down", "Return", settle=2.5)  # "Se deconnecter", the menu's one entry
        splash_and_sign_in(COACH, False)
        wait_for_frame("Espace coach")
        # The published update is offered to the coach too, once signed in.
        dismiss_update_prompt(timeout=8.0)
        settle(1.0)
        shot("section-coach")
        scroll_down(8)
        shot("section-coach-below")
        scroll_up(30)
    attempt("section-coach", sign_out)

    def roster():
        click_on("Voir effectif", settle=3.0)
        shot("section-coach-roster")
        scroll_down(8)
        shot("section-coach-roster-below")
    attempt("section-coach-roster", roster)

    def convocation():
        section("Espace coach", 3.0)
        scroll_up(30)  # the quick actions, at the top of the coach dashboard
        click_on("Gerer convocations", settle=3.0)
        shot("page-convocation")
    attempt("page-convocation", convocation)

    def composition():
        # The convocation page's header has two round buttons without text: back on the left, the
        # composition board on the right. The board opens once a player is convoked.
        def round_buttons():
            found = [n for n in find_all(role="push button") if not n.name and extents(n)[2:] == (56, 56)]
            return sorted(found, key=lambda n: extents(n)[0])
        if len(round_buttons()) != 2:
            raise Missing("not on the convocation page")
        click_on("Tout le monde", "push button", settle=1.5)
        rows = [n for n in find_all(role="push button") if not n.name and extents(n)[2] > 600]
        if rows:
            click(rows[0], 1.5)  # convokes the first player
        click(round_buttons()[-1], 3.0)
        if len(round_buttons()) == 2:
            raise Missing("the composition board did not open")
        shot("page-composition-board")
        dialog("dialog-composition-player", choose_goalkeeper, close_dialog)
        leave_page()
        leave_page()  # the convocation page
    attempt("page-composition-board", composition)
    attempt("coach-back", back_to_frame)


def main():
    global screen
    screen = SIZE
    os.makedirs(OUT, exist_ok=True)
    application()
    place_window(SIZE)

    attempt("sign-in", lambda: splash_and_sign_in(ADMIN, True))
    attempt("dashboard", admin_start)
    admin_sections()
    admin_dialogs()
    admin_menus()
    full_pages()
    small_frame()
    coach_session()

    print("screenshots: %d pictures in %s" % (len(taken), OUT), flush=True)
    if missing:
        print("screenshots: %d missing: %s" % (len(missing), ", ".join(missing)), file=sys.stderr, flush=True)
    return 1 if missing else 0


screen = SIZE

if __name__ == "__main__":
    sys.exit(main())
