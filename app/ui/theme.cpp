/*
 * Turns the theme's colours into what Qt draws with: a palette, a style sheet whose @names are
 * filled in from a table, and an event filter that adjusts choice boxes and popups.
 * applyToApplication() puts the selection colours, the filter and the sheet on the running
 * QApplication; each step first looks whether it is already done, so a repeated call costs little.
 * Widgets choose between variants of a rule through setStyleProperty(), which has the rules
 * matched again after a property changes. palette() stands apart: applyToApplication() starts from
 * the application's present palette instead.
 */
#include "ui/theme.h"

#include "core/log.h"

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QHash>
#include <QMenu>
#include <QPainterPath>
#include <QRegularExpression>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QWidget>

namespace theme {
namespace {

// The names the style sheet may use, as @name.
const QHash<QString, QColor>& namedColours()
{
    // Built once, at the first lookup. The keys are case-sensitive and must be spelt as in the
    // sheet; a colour missing here is unknown to fillColours() even if the theme defines it. Keys
    // may hold letters and digits only, since the pattern in fillColours() ends a name at any
    // other character.
    static const QHash<QString, QColor> colours = {
        {QStringLiteral("seed"), seed},
        {QStringLiteral("primary"), primary},
        {QStringLiteral("onPrimary"), onPrimary},
        {QStringLiteral("primaryContainer"), primaryContainer},
        {QStringLiteral("onPrimaryContainer"), onPrimaryContainer},
        {QStringLiteral("secondary"), secondary},
        {QStringLiteral("onSecondary"), onSecondary},
        {QStringLiteral("secondaryContainer"), secondaryContainer},
        {QStringLiteral("onSecondaryContainer"), onSecondaryContainer},
        {QStringLiteral("tertiary"), tertiary},
        {QStringLiteral("error"), error},
        {QStringLiteral("onError"), onError},
        {QStringLiteral("surface"), surface},
        {QStringLiteral("onSurface"), onSurface},
        {QStringLiteral("surfaceVariant"), surfaceVariant},
        {QStringLiteral("onSurfaceVariant"), onSurfaceVariant},
        {QStringLiteral("outline"), outline},
        {QStringLiteral("outlineVariant"), outlineVariant},
        {QStringLiteral("inverseSurface"), inverseSurface},
        {QStringLiteral("onInverseSurface"), onInverseSurface},
        {QStringLiteral("clubRed"), clubRed},
        {QStringLiteral("clubDarkRed"), clubDarkRed},
        {QStringLiteral("navy"), navy},
        {QStringLiteral("pageBackground"), pageBackground},
        {QStringLiteral("cardBackground"), cardBackground},
        {QStringLiteral("cardBorder"), cardBorder},
        {QStringLiteral("softBorder"), softBorder},
        {QStringLiteral("rowDivider"), rowDivider},
        {QStringLiteral("tableHeader"), tableHeader},
        {QStringLiteral("textDark"), textDark},
        {QStringLiteral("textMuted"), textMuted},
        {QStringLiteral("textFaint"), textFaint},
        {QStringLiteral("fieldFill"), fieldFill},
        {QStringLiteral("fieldOutline"), fieldOutline},
        {QStringLiteral("accentTint"), accentTint},
        {QStringLiteral("statusGreen"), statusGreen},
        {QStringLiteral("successGreen"), successGreen},
        {QStringLiteral("statusAmber"), statusAmber},
        {QStringLiteral("statusGrey"), statusGrey},
        {QStringLiteral("rosterCardBorder"), rosterCardBorder},
        {QStringLiteral("linkedBadgeBackground"), linkedBadgeBackground},
        {QStringLiteral("unlinkedBadgeText"), unlinkedBadgeText},
        {QStringLiteral("unlinkedBadgeBackground"), unlinkedBadgeBackground},
        {QStringLiteral("profileGreen"), profileGreen},
        {QStringLiteral("profileGrey"), profileGrey},
        {QStringLiteral("profileGreyDisc"), profileGreyDisc},
        {QStringLiteral("profileOrangeDisc"), profileOrangeDisc},
        {QStringLiteral("statusLineFill"), statusLineFill},
        {QStringLiteral("avatarGradientTop"), avatarGradientTop},
        {QStringLiteral("avatarGradientBottom"), avatarGradientBottom},
        {QStringLiteral("badgeFirstBackground"), badgeFirstBackground},
        {QStringLiteral("badgeFirstText"), badgeFirstText},
        {QStringLiteral("badgeSecondBackground"), badgeSecondBackground},
        {QStringLiteral("badgeSecondText"), badgeSecondText},
        {QStringLiteral("badgeWomenBackground"), badgeWomenBackground},
        {QStringLiteral("badgeWomenText"), badgeWomenText},
        {QStringLiteral("badgeU15Background"), badgeU15Background},
        {QStringLiteral("badgeOtherBackground"), badgeOtherBackground},
        {QStringLiteral("clubRedDeep"), clubRedDeep},
        {QStringLiteral("clubRedTint"), clubRedTint},
        {QStringLiteral("clubRedButton"), clubRedButton},
        {QStringLiteral("success"), success},
        {QStringLiteral("successTint"), successTint},
        {QStringLiteral("adminRing"), adminRing},
        {QStringLiteral("roleAdminText"), roleAdminText},
        {QStringLiteral("roleAdminBackground"), roleAdminBackground},
        {QStringLiteral("roleParentText"), roleParentText},
        {QStringLiteral("roleParentBackground"), roleParentBackground},
        {QStringLiteral("roleBarmanText"), roleBarmanText},
        {QStringLiteral("roleBarmanBackground"), roleBarmanBackground},
        {QStringLiteral("roleReporterText"), roleReporterText},
        {QStringLiteral("roleReporterBackground"), roleReporterBackground},
        {QStringLiteral("roleVisitorText"), roleVisitorText},
        {QStringLiteral("overflowChipBackground"), overflowChipBackground},
        {QStringLiteral("statusActiveText"), statusActiveText},
        {QStringLiteral("statusInactiveText"), statusInactiveText},
        {QStringLiteral("statusInactiveBackground"), statusInactiveBackground},
        {QStringLiteral("amber"), amber},
        {QStringLiteral("placeholderGrey"), placeholderGrey},
        {QStringLiteral("clubRedHover"), clubRedHover},
        {QStringLiteral("clubRedHoverDeep"), clubRedHoverDeep},
        {QStringLiteral("clubRedFocus"), clubRedFocus},
        {QStringLiteral("selectedBadge"), selectedBadge},
        {QStringLiteral("crimson"), crimson},
        {QStringLiteral("signInErrorBox"), signInErrorBox},
        {QStringLiteral("signInDot"), signInDot},
        {QStringLiteral("paleRose"), paleRose},
        {QStringLiteral("palePink"), palePink},
        {QStringLiteral("roseTint"), roseTint},
        {QStringLiteral("roseBorder"), roseBorder},
        {QStringLiteral("emerald"), emerald},
        {QStringLiteral("charcoal"), charcoal},
        {QStringLiteral("skyBlue"), skyBlue},
        {QStringLiteral("sidebarCaption"), sidebarCaption},
        {QStringLiteral("placeholderText"), placeholderText},
        {QStringLiteral("captionText"), captionText},
        {QStringLiteral("fieldIcon"), fieldIcon},
        {QStringLiteral("disabledText"), disabledText},
        {QStringLiteral("sidebarText"), sidebarText},
        {QStringLiteral("hoverGreyLight"), hoverGreyLight},
        {QStringLiteral("logoTile"), logoTile},
        {QStringLiteral("hoverGrey"), hoverGrey},
        {QStringLiteral("hoverGreyDark"), hoverGreyDark},
        {QStringLiteral("tileHover"), tileHover},
        {QStringLiteral("disabledFill"), disabledFill},
        {QStringLiteral("popupBorder"), popupBorder},
        {QStringLiteral("barBorder"), barBorder},
        {QStringLiteral("avatarRing"), avatarRing},
        {QStringLiteral("roseBorderLight"), roseBorderLight},
        {QStringLiteral("disabledButtonFill"), disabledButtonFill},
        {QStringLiteral("disabledButtonText"), disabledButtonText},
        {QStringLiteral("pillInk"), pillInk},
        {QStringLiteral("trendTint"), trendTint},
        {QStringLiteral("roseBadge"), roseBadge},
        {QStringLiteral("roseWash"), roseWash},
        {QStringLiteral("actionPink"), actionPink},
        {QStringLiteral("actionText"), actionText},
        {QStringLiteral("actionGradientEnd"), actionGradientEnd},
        {QStringLiteral("slateShadow"), slateShadow},
        {QStringLiteral("barrier"), barrier},
        {QStringLiteral("sheetHandle"), sheetHandle},
        {QStringLiteral("danger"), danger},
        {QStringLiteral("errorFill"), errorFill},
        {QStringLiteral("burgundy"), burgundy},
        {QStringLiteral("ratioTrack"), ratioTrack},
        {QStringLiteral("flowPositiveLow"), flowPositiveLow},
        {QStringLiteral("flowNegative"), flowNegative},
        {QStringLiteral("flowPositiveText"), flowPositiveText},
        {QStringLiteral("revenueShare2"), revenueShare2},
        {QStringLiteral("revenueShareOther"), revenueShareOther},
        {QStringLiteral("budgetShare2"), budgetShare2},
        {QStringLiteral("budgetShare3"), budgetShare3},
        {QStringLiteral("chipResolvedText"), chipResolvedText},
        {QStringLiteral("chipResolvedFill"), chipResolvedFill},
        {QStringLiteral("chipReadText"), chipReadText},
        {QStringLiteral("chipReadFill"), chipReadFill},
        {QStringLiteral("chipUnreadText"), chipUnreadText},
        {QStringLiteral("chipUnreadFill"), chipUnreadFill},
        {QStringLiteral("shadow"), shadow},
        {QStringLiteral("livePage"), livePage},
        {QStringLiteral("liveTeal"), liveTeal},
        {QStringLiteral("liveRed"), liveRed},
        {QStringLiteral("liveAmber"), liveAmber},
        {QStringLiteral("liveYellowCard"), liveYellowCard},
        {QStringLiteral("liveGrey"), liveGrey},
        {QStringLiteral("liveBrown"), liveBrown},
        {QStringLiteral("livePaleRed"), livePaleRed},
    };
    return colours;
}

// The rules with every @name replaced: "rgba(@name," by "rgba(r, g, b,", any other @name by
// #rrggbb. An unknown name stays as written (the rule then does not parse) and is logged.
QString fillColours(const QString& rules)
{
    // Group 1 is the optional "rgba(" with any spaces after it, group 2 the bare name. For a
    // colour of red 16, green 32, blue 48, "rgba(@name, 40)" becomes "rgba(16, 32, 48, 40)" and a
    // plain "@name" becomes "#102030". The text is not parsed as a style sheet, so an @name inside
    // one of its comments is replaced too.
    static const QRegularExpression name(QStringLiteral("(rgba\\(\\s*)?@([A-Za-z][A-Za-z0-9]*)"));
    QString out;
    out.reserve(rules.size());
    qsizetype done = 0;
    auto match = name.globalMatch(rules);
    while (match.hasNext()) {
        const QRegularExpressionMatch found = match.next();
        // Copies what lies between the previous match and this one; `done` is the end of the part
        // of the rules already dealt with.
        out += QStringView(rules).mid(done, found.capturedStart() - done);
        done = found.capturedEnd();
        const auto colour = namedColours().constFind(found.captured(2));
        if (colour == namedColours().constEnd()) {
            qCWarning(lcUi) << "style sheet: unknown colour" << found.captured(0);
            // The whole match goes back, with its "rgba(" if it had one, so the surrounding text
            // stays as it was.
            out += found.captured(0);
        } else if (found.capturedLength(1) > 0) {
            // The closing parenthesis and the alpha come from the sheet, as the match ends right
            // after the name; the colour's own alpha is not used.
            out +=
                QStringLiteral("rgba(%1, %2, %3").arg(colour->red()).arg(colour->green()).arg(colour->blue());
        } else {
            // HexRgb has no alpha either: a see-through colour has to be written in the rgba form
            // in the sheet.
            out += colour->name(QColor::HexRgb);
        }
    }
    // The rest after the last match; without any match `done` is still 0 and this copies the rules
    // whole.
    out += QStringView(rules).mid(done);
    return out;
}

} // namespace

// Fills the roles by hand from the theme's colours. setColor() with a group touches that group
// alone, which is why the disabled colours are set separately further down; a role not named there
// keeps what the QPalette constructor gave it.
QPalette palette()
{
    QPalette p;
    // Active and inactive get the same colours, so a window does not change its look when it loses
    // the focus.
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        p.setColor(group, QPalette::Window, surface);
        p.setColor(group, QPalette::WindowText, onSurface);
        p.setColor(group, QPalette::Base, QColor(Qt::white));
        p.setColor(group, QPalette::AlternateBase, surfaceVariant);
        p.setColor(group, QPalette::Text, onSurface);
        p.setColor(group, QPalette::PlaceholderText, onSurfaceVariant);
        p.setColor(group, QPalette::Button, surface);
        p.setColor(group, QPalette::ButtonText, primary);
        p.setColor(group, QPalette::Highlight, primary);
        p.setColor(group, QPalette::HighlightedText, onPrimary);
        p.setColor(group, QPalette::Link, primary);
        p.setColor(group, QPalette::ToolTipBase, inverseSurface);
        p.setColor(group, QPalette::ToolTipText, onInverseSurface);
        p.setColor(group, QPalette::Light, QColor(Qt::white));
        p.setColor(group, QPalette::Midlight, surfaceVariant);
        p.setColor(group, QPalette::Mid, outlineVariant);
        p.setColor(group, QPalette::Dark, outline);
        p.setColor(group, QPalette::Shadow, QColor(Qt::black));
    }
    // Inside this function the local name hides the theme's own disabledText, the one the style
    // sheet can use. This one is the normal text colour at 38 % opacity, an alpha of about 97 out
    // of 255, so it takes on some of whatever lies behind it.
    QColor disabledText = onSurface;
    disabledText.setAlphaF(0.38);
    p.setColor(QPalette::Disabled, QPalette::Window, surface);
    p.setColor(QPalette::Disabled, QPalette::Base, surface);
    p.setColor(QPalette::Disabled, QPalette::Button, surface);
    p.setColor(QPalette::Disabled, QPalette::WindowText, disabledText);
    p.setColor(QPalette::Disabled, QPalette::Text, disabledText);
    p.setColor(QPalette::Disabled, QPalette::ButtonText, disabledText);
    p.setColor(QPalette::Disabled, QPalette::Highlight, outlineVariant);
    return p;
}

QString styleSheet()
{
    // The lambda runs at the first call and its result is kept for the whole process, a failure
    // included: if the file cannot be opened, the warning is logged once and later calls return
    // the same empty sheet without trying again.
    static const QString sheet = [] {
        QFile file(QStringLiteral(":/assets/style/zelk.qss"));
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
            qCWarning(lcUi) << "style sheet: cannot read" << file.fileName();
            return QString();
        }
        return fillColours(QString::fromUtf8(file.readAll()));
    }();
    return sheet;
}

namespace {
// Qt draws the items of a drop-down list with delegates of its own that ignore the item rules of the
// style sheet (height, padding, rounded hover); a styled delegate follows them. Each choice box gets
// one as it is polished, unless it was given a delegate of its own.
//
// Menus and the lists that drop down from a choice box are windows of their own, and a window is a
// rectangle: the rounded corners their rules draw would sit on small square ones. Each such popup is
// cut to its rounded shape whenever it is shown or resized (a cut needs no compositing window
// manager, which see-through corners would; where the display ignores cuts, the corners stay
// square, which the small radius keeps discreet).
class PopupLook : public QObject {
public:
    using QObject::QObject;

protected:
    // Installed on the application, so it sees the events of its objects before they do. It
    // returns false in every case: it adds to what happens and must not swallow an event, or the
    // widget would miss its own polish, show or resize.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::Polish:
            if (auto* combo = qobject_cast<QComboBox*>(watched)) {
                const QAbstractItemDelegate* current = combo->itemDelegate();
                const char* name = current != nullptr ? current->metaObject()->className() : "";
                // The two delegates are private classes of Qt and cannot be named in a cast, so
                // their class names are compared. The replacement has another class name, so
                // polishing the box again leaves it in place, and a delegate set by a screen is
                // kept for the same reason. The box is its parent and deletes it.
                if (qstrcmp(name, "QComboMenuDelegate") == 0 || qstrcmp(name, "QComboBoxDelegate") == 0) {
                    combo->setItemDelegate(new QStyledItemDelegate(combo));
                }
            }
            break;
        case QEvent::Show:
        case QEvent::Resize:
            // Show and Resize also reach objects that are not widgets, such as QWindow; the
            // static_cast below is valid only after this check.
            if (watched->isWidgetType()) {
                roundPopup(static_cast<QWidget*>(watched));
            }
            break;
        default:
            break;
        }
        return false;
    }

private:
    static void roundPopup(QWidget* widget)
    {
        // Widgets inside a window pass through here too, at every show and resize, so they are
        // turned away first.
        if (!widget->isWindow() || widget->windowType() != Qt::Popup) {
            return;
        }
        int radius = 0;
        if (qobject_cast<QMenu*>(widget) != nullptr) {
            radius = kMenuRadius;
        } else if (widget->inherits("QComboBoxPrivateContainer")) { // the window around a choice box's list
            radius = kListRadius;
        }
        // A radius still at 0 means a popup of another kind, which keeps its shape. The size test
        // wants some straight edge left between the corners: with a radius of 8, say, a popup 16
        // pixels wide is left alone and one of 17 is cut.
        if (radius <= 0 || widget->width() <= 2 * radius || widget->height() <= 2 * radius) {
            return;
        }
        QPainterPath shape;
        shape.addRoundedRect(QRectF(widget->rect()), radius, radius);
        // The mask is in fixed pixels and does not grow with the widget, hence the new one at each
        // resize: after widening from 200 to 300, the old mask would hide the right-hand 100
        // pixels. QRegion takes whole-pixel points, so the curve is rounded to them and its edge
        // is not smoothed.
        widget->setMask(QRegion(shape.toFillPolygon().toPolygon()));
    }
};

// The selection colours of the club: selected text, days and items are red, not the toolkit's blue.
QPalette applicationPalette(QPalette p)
{
    // The disabled group is left out, so disabled widgets keep the selection colours they had. The
    // other roles pass through unchanged.
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        p.setColor(group, QPalette::Highlight, clubRed);
        p.setColor(group, QPalette::HighlightedText, Qt::white);
        p.setColor(group, QPalette::Link, clubRed);
    }
    return p;
}
} // namespace

// Needs a QApplication to exist already; with none, or with a plain QCoreApplication, the cast
// gives null and nothing happens.
void applyToApplication()
{
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    if (app == nullptr) {
        return;
    }
    const QPalette selection = applicationPalette(QApplication::palette());
    // Setting a palette makes Qt notify the widgets, so it is skipped when nothing would change.
    // Applying the three colours to a palette that already has them gives an equal one, which is
    // what a second call finds.
    if (selection != QApplication::palette()) {
        QApplication::setPalette(selection);
    }
    const QString filterName = QStringLiteral("zelkPopupLook");
    // The object name marks the filter as installed. PopupLook declares no Q_OBJECT, so it cannot
    // be searched for by its type; it is a direct child of the application, so the search need not
    // go deeper.
    if (app->findChild<QObject*>(filterName, Qt::FindDirectChildrenOnly) == nullptr) {
        // Owned by the application, and so in place for as long as there are events to filter.
        auto* filter = new PopupLook(app);
        filter->setObjectName(filterName);
        app->installEventFilter(filter);
    }
    const QString sheet = styleSheet();
    // Setting a sheet has the widgets styled afresh, which is costly with many of them; an equal
    // sheet is not set again.
    if (app->styleSheet() != sheet) {
        app->setStyleSheet(sheet);
    }
}

// Sets a property that the style sheet's rules can select on, and restyles the widget at once. Qt
// does not match the rules again by itself when a property changes, so a bare setProperty() on a
// widget already polished would leave the old look.
void setStyleProperty(QWidget* widget, const char* name, const QVariant& value)
{
    // A null widget is accepted and ignored. An equal value returns early, which saves restyling
    // the whole subtree: setting "variant" to "transparent" twice does the work once.
    if (widget == nullptr || widget->property(name) == value) {
        return;
    }
    widget->setProperty(name, value);
    // Rules are matched when a widget is polished; those of the widget and of everything inside it
    // (a rule may select a child through this widget) are matched again. Parents come first.
    QList<QWidget*> affected = widget->findChildren<QWidget*>();
    // findChildren() goes through all levels but leaves out the widget itself, so it is added in
    // front.
    affected.prepend(widget);
    for (QWidget* each : std::as_const(affected)) {
        // A widget not polished yet is skipped: its first polish matches the rules with the
        // property already in place. Calls from a constructor, as in SidewaysStrip, therefore
        // restyle little or nothing.
        if (each->testAttribute(Qt::WA_WState_Polished)) {
            // The order matters: unpolish() lets go of the styling from the earlier match, then
            // polish() matches afresh with the new value. Matching alone does not ask for a
            // repaint, so update() follows.
            each->style()->unpolish(each);
            each->style()->polish(each);
            each->update();
        }
    }
}
} // namespace theme
