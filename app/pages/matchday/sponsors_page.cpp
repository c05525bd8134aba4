/*
 * Shows the sponsors held by the process-wide store as cards and turns the user's actions into
 * store changes. The page keeps no list of its own: the store's changed signal leads to rebuild,
 * which replaces the cards, while the ids of sponsors with a running change stay in a busy set
 * that outlives those cards. Adding and editing go through a bottom sheet, whose picture is scaled
 * and re-encoded on a worker pool and whose result comes back as a SponsorForm. The actions are
 * coroutines, so after a wait they check that their page or sheet still exists before touching
 * members, and an index is only used while it still matches the store.
 */
#include "pages/matchday/sponsors_page.h"

#include "core/log.h"
#include "core/off_thread.h"
#include "services/file_selector.h"
#include "ui/bottom_sheet.h"
#include "ui/buttons.h"
#include "ui/card_frame.h"
#include "ui/elided_label.h"
#include "ui/icon_button.h"
#include "ui/icons.h"
#include "ui/image_box.h"
#include "ui/outlined_field.h"
#include "ui/snack_bar_host.h"
#include "ui/text_label.h"
#include "ui/theme.h"

#include <QCoroFuture>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtConcurrent>
#include <atomic>

namespace {

// Upper limit for both sides in pixels; a picture already within it keeps its size and is not
// enlarged.
constexpr int kPickedMaxSide = 1200;
// Applies to opaque pictures only, because those with an alpha channel are written as PNG.
constexpr int kPickedJpegQuality = 70;
const QString kSponsorUpdateFailed = QStringLiteral("Erreur lors de la mise a jour.");

// Logged outside the coroutines: the logging macros do not belong in a coroutine frame.
void logSponsorSheetIssue(const char* text)
{
    qCWarning(lcUi) << text;
}

// Where picked pictures are re-encoded for the upload; removed when the process ends.
QString pickedImagesFolder()
{
    // Created on the first call and shared by later picks. The call comes from a worker thread,
    // and the language guarantees that a local static is initialised once even when several
    // threads arrive together.
    static QTemporaryDir folder(QDir::tempPath() + QStringLiteral("/zelk-picked-XXXXXX"));
    // An empty result means the folder could not be created, and the caller gives up on the pick.
    return folder.isValid() ? folder.path() : QString();
}

// Runs a store change that nobody waits for; a failure is reported and the list is read again
// from the backend, so that it shows what the backend holds.
QCoro::Task<> runSponsorChange(QCoro::Task<> change)
{
    // The failure is only noted inside the handler, because C++ does not allow co_await in a catch
    // block; the refresh therefore happens after it.
    bool failed = false;
    try {
        // The task was taken by value, so it lives in this coroutine's frame for the whole wait,
        // even when the caller has already returned.
        co_await std::move(change);
    } catch (const std::exception&) {
        failed = true;
    }
    if (failed) {
        SnackBarHost::show(kSponsorUpdateFailed);
        // Reached only after a failure. A successful change needs no second read here, as the page
        // follows the store's changed signal.
        co_await SponsorsStore::instance().refresh();
    }
}

// The sponsor's current position in the store, found by its identifier; -1 when it is gone.
int currentIndexOf(const QString& id)
{
    // Callers use this after a wait, when a remembered position may be stale. With ids a, b, c,
    // the index of c is 2; once a is removed it is 1.
    const QList<SponsorLocal> sponsors = SponsorsStore::instance().sponsors();
    for (int i = 0; i < sponsors.size(); ++i) {
        if (sponsors[i].id == id) {
            return i;
        }
    }
    return -1;
}

} // namespace

namespace detail {

// Touches no widget and works on QImage rather than QPixmap, since pickImage runs it on a worker
// thread. A picture that can't be decoded, a missing folder and a failed write all give the same
// empty result.
std::optional<PickedImage> preparePickedImage(const QString& path)
{
    QImageReader reader(path);
    // Applies the orientation stored in the file, as cameras write it. The copy is encoded from
    // the bare pixels, so without this a portrait photo could be uploaded lying on its side.
    reader.setAutoTransform(true);
    QImage picture = reader.read();
    if (picture.isNull()) {
        return std::nullopt;
    }
    if (picture.width() > kPickedMaxSide || picture.height() > kPickedMaxSide) {
        // Keeps the proportions, so only the longer side reaches the limit: 2400 by 1800 becomes
        // 1200 by 900, and 1000 by 3000 becomes 400 by 1200.
        picture = picture.scaled(kPickedMaxSide, kPickedMaxSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }
    const QString root = pickedImagesFolder();
    if (root.isEmpty()) {
        return std::nullopt;
    }
    // One folder per pick keeps the picked file's own name for the upload.
    static std::atomic<int> picks = 0;
    // The counter is atomic because picks may be prepared on different worker threads. Two files
    // both named logo.png end up in folders 1 and 2 instead of overwriting each other.
    const QString folder = root + QStringLiteral("/") + QString::number(++picks);
    if (!QDir().mkpath(folder)) {
        return std::nullopt;
    }
    const QFileInfo info(path);
    // Drops only the last suffix, so "logo.v2.png" gives "logo.v2". A file named just ".png" gives
    // an empty base, which the next step replaces with "image".
    QString base = info.completeBaseName();
    if (base.isEmpty()) {
        base = QStringLiteral("image");
    }
    // Tests the pixel format, not the pixels: a picture whose format has an alpha channel becomes
    // PNG even if it is fully opaque. The test is made after scaling, on the picture that is
    // really written.
    const bool transparent = picture.hasAlphaChannel();
    const QString target = folder + QStringLiteral("/") + base + (transparent ? QStringLiteral(".png") : QStringLiteral(".jpg"));
    const bool written = transparent ? picture.save(target, "PNG")
                                     : picture.convertToFormat(QImage::Format_RGB32).save(target, "JPEG", kPickedJpegQuality);
    if (!written) {
        return std::nullopt;
    }
    // The name shown to the user is that of the original file, suffix included, while the path is
    // that of the copy; they can differ, as when "photo.webp" is stored as "photo.jpg".
    return PickedImage{info.fileName(), target, picture};
}

// Shared by the list's cards, at 56 pixels, and the edit sheet's current picture, at 84.
ImageBox* makeSponsorImage(const QString& source, int size, QWidget* parent)
{
    auto* image = new ImageBox(parent);
    image->setFixedSize(size, size);
    image->setFit(ImageBox::Fit::Cover);
    image->setCornerRadius(12);
    image->setPlaceholder(theme::placeholderGrey, QStringLiteral("image_not_supported"), 20, theme::textMuted);
    image->setNetworkSource(source);
    return image;
}

// ---- card ----

SponsorCard::SponsorCard(const SponsorLocal& sponsor, bool busy, QWidget* parent)
    : CardFrame(parent)
    , m_sponsor(sponsor)
    , m_image(makeSponsorImage(sponsor.imageUrl, 56, this))
    , m_name(new ElidedLabel(sponsor.name, this))
    , m_kind(new TextLabel(sponsor.isMain ? QStringLiteral("Sponsor principal") : QStringLiteral("Sponsor"), this))
    , m_star(makeRoundIconButton(sponsor.isMain ? QStringLiteral("star") : QStringLiteral("star_border"),
                                   QStringLiteral("Principal"), sponsor.isMain ? theme::amber : theme::textMuted, this))
    , m_edit(makeRoundIconButton(QStringLiteral("settings"), QStringLiteral("Parametres"), theme::textDark, this))
    , m_delete(makeRoundIconButton(QStringLiteral("delete"), QStringLiteral("Supprimer"), theme::clubRed, this))
{
    // The card is a snapshot: it copies the sponsor and has no update method, so a change in the
    // store is shown by building a new card.
    setObjectName(QStringLiteral("sponsorCard"));
    setCornerRadius(18);
    setColors(theme::pageBackground, QColor());
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_name->setToolTip(sponsor.name);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(14, 12, 10, 12);
    row->setSpacing(14);
    row->addWidget(m_image);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    m_name->setProperty("textStyle", "sponsorName");
    m_kind->setProperty("textStyle", "sponsorKind");
    m_kind->setProperty("main", sponsor.isMain);
    texts->addStretch(1);
    texts->addWidget(m_name);
    texts->addWidget(m_kind);
    texts->addStretch(1);
    row->addLayout(texts, 1);
    row->addWidget(m_star);
    row->addWidget(m_edit);
    row->addWidget(m_delete);
    // Star and delete start a store change at once, so they are blocked while another change of
    // this sponsor runs. The settings button stays enabled, as it only opens the sheet.
    m_star->setEnabled(!busy);
    m_delete->setEnabled(!busy);
    // The card only reports clicks; the page links them to a store position and does the work.
    connect(m_star, &QToolButton::clicked, this, &SponsorCard::toggleMainRequested);
    connect(m_edit, &QToolButton::clicked, this, &SponsorCard::editRequested);
    connect(m_delete, &QToolButton::clicked, this, &SponsorCard::deleteRequested);
}

QString SponsorCard::nameText() const
{
    return m_name->text();
}

QString SponsorCard::kindText() const
{
    return m_kind->text();
}

// ---- add and edit sheet ----

SponsorFormSheet::SponsorFormSheet(std::optional<SponsorLocal> current, QWidget* parent)
    : QWidget(parent)
    , m_current(std::move(current))
    , m_isMain(m_current ? m_current->isMain : false)
    , m_name(new QLineEdit)
    , m_fileLabel(new ElidedLabel(QString(), this))
    , m_gallery(buttons::make(QStringLiteral("Galerie"), QStringLiteral("photo_library"), buttons::Kind::Secondary, this))
    , m_mainRow(new QWidget(this))
    , m_mainStar(new TextLabel(m_mainRow))
    , m_preview(new ImageBox(this))
    , m_cancel(buttons::make(QStringLiteral("Annuler"), QString(), buttons::Kind::Secondary, this))
    , m_submit(buttons::make(isEdit() ? QStringLiteral("Enregistrer") : QStringLiteral("Ajouter"), QString(),
                             buttons::Kind::Primary, this))
{
    // The initialiser list already calls isEdit() and reads m_current, which works because
    // m_current is declared before the members that depend on it. Moving it down in the class
    // would break the choice of labels and the initial main flag.
    setObjectName(QStringLiteral("sponsorFormSheet"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 4, 20, 20);
    column->setSpacing(14);
    auto* title = new TextLabel(isEdit() ? QStringLiteral("Modifier le sponsor") : QStringLiteral("Ajouter un sponsor"), this);
    title->setProperty("textStyle", "pageDialogTitle");
    column->addWidget(title);

    auto* card = new CardFrame(this);
    card->setObjectName(QStringLiteral("sponsorFormCard"));
    card->setCornerRadius(18);
    card->setColors(theme::pageBackground, QColor());
    auto* cardColumn = new QVBoxLayout(card);
    cardColumn->setContentsMargins(14, 14, 14, 14);
    cardColumn->setSpacing(12);
    if (m_current) {
        m_name->setText(m_current->name);
    }
    cardColumn->addWidget(new OutlinedField(QStringLiteral("Nom"), m_name));

    auto* fileRow = new QHBoxLayout;
    fileRow->setSpacing(10);
    m_fileLabel->setProperty("textStyle", "pageFileName");
    fileRow->addWidget(m_fileLabel, 1);
    fileRow->addWidget(m_gallery);
    cardColumn->addLayout(fileRow);

    m_mainRow->setObjectName(QStringLiteral("sponsorMainRow"));
    m_mainRow->setCursor(Qt::PointingHandCursor);
    // A plain QWidget has no clicked signal, so eventFilter watches the row and makes it act as
    // one large toggle.
    m_mainRow->installEventFilter(this);
    auto* mainLayout = new QHBoxLayout(m_mainRow);
    mainLayout->setContentsMargins(4, 4, 4, 4);
    mainLayout->setSpacing(10);
    auto* mainText = new TextLabel(QStringLiteral("Sponsor principal"), m_mainRow);
    mainText->setProperty("textStyle", "pageOption");
    m_mainStar->setFixedSize(26, 26);
    mainLayout->addWidget(m_mainStar);
    mainLayout->addWidget(mainText, 1);

    m_preview->setFixedHeight(84);
    m_preview->setFit(ImageBox::Fit::Cover);
    m_preview->setCornerRadius(14);
    // The current picture exists only in the edit sheet; in the add sheet m_currentImage stays
    // null, which refresh has to allow for. The main row also sits above the picture when editing
    // and below it when adding.
    if (m_current) {
        m_currentImage = makeSponsorImage(m_current->imageUrl, 84, this);
        cardColumn->addWidget(m_mainRow);
        cardColumn->addWidget(m_preview);
        cardColumn->addWidget(m_currentImage);
    } else {
        cardColumn->addWidget(m_preview);
        cardColumn->addWidget(m_mainRow);
    }
    column->addWidget(card);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(12);
    buttons->addWidget(m_cancel, 1);
    buttons->addWidget(m_submit, 1);
    column->addLayout(buttons);

    connect(m_gallery, &QPushButton::clicked, this, [this] { pickImage(); });
    connect(m_cancel, &QPushButton::clicked, this, [this] {
        // Outside an overlay there is nothing to close, and the click has no effect.
        if (OverlayDialog* overlay = OverlayDialog::of(this)) {
            overlay->dismiss();
        }
    });
    connect(m_submit, &QPushButton::clicked, this, [this] { submit(); });
    connect(m_name, &QLineEdit::returnPressed, this, [this] { submit(); });
    refresh();
}

bool SponsorFormSheet::eventFilter(QObject* watched, QEvent* event)
{
    // The event type is tested before the cast, which is valid only for mouse events. Returning
    // true ends the handling of that release; everything else goes on to the base class.
    if (watched == m_mainRow && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        toggleMain();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void SponsorFormSheet::toggleMain()
{
    // Changes only the sheet's own state; the store hears of it when the form is submitted, so
    // cancelling discards it.
    m_isMain = !m_isMain;
    refresh();
}

void SponsorFormSheet::setPickedImage(const PickedImage& image)
{
    m_picked = image;
    refresh();
}

// Derives the file name, pictures and star from m_picked and m_isMain alone, so code that changes
// either field must call this afterwards.
void SponsorFormSheet::refresh()
{
    if (m_picked) {
        m_fileLabel->setText(m_picked->fileName);
    } else {
        m_fileLabel->setText(isEdit() ? QStringLiteral("Garder limage actuelle")
                                      : QStringLiteral("Aucune image selectionnee"));
    }
    m_fileLabel->setToolTip(m_fileLabel->text());
    m_preview->setImage(m_picked ? m_picked->preview : QImage());
    // The picked picture and the sponsor's current one take turns: as soon as something is picked,
    // the preview appears and the current picture is hidden.
    m_preview->setVisible(m_picked.has_value());
    if (m_currentImage != nullptr) {
        m_currentImage->setVisible(!m_picked.has_value());
    }
    m_mainStar->setPixmap(::icons::pixmap(m_isMain ? QStringLiteral("star") : QStringLiteral("star_border"),
                                        m_isMain ? theme::amber : theme::textMuted, 26, devicePixelRatioF()));
}

QCoro::Task<> SponsorFormSheet::pickImage()
{
    // The sheet can be closed while the selector is open or the picture is being prepared. The
    // guarded pointer becomes null then, and it is tested after each wait before any member is
    // used.
    QPointer<SponsorFormSheet> self(this);
    std::optional<QString> path;
    QList<FileSelector::TypeGroup> types;
    types.append(FileSelector::imageTypes());
    try {
        // An exception leaves the path empty, so a selector that fails ends the same way as one
        // that gives no file, apart from the log entry.
        path = co_await FileSelector().openFile(types);
    } catch (const std::exception&) {
        logSponsorSheetIssue("sponsor sheet: the file selector did not answer");
    }
    if (!self || !path) {
        co_return;
    }
    // Decoding, scaling and encoding a large photo takes time, so it runs on the worker pool and
    // the window keeps responding.
    const std::optional<PickedImage> picked = co_await QtConcurrent::run(&workPool(), &preparePickedImage, *path);
    if (!self) {
        co_return;
    }
    // An earlier successful pick is left in place when the new file cannot be prepared.
    if (!picked) {
        SnackBarHost::show(QStringLiteral("Image illisible."));
        co_return;
    }
    setPickedImage(*picked);
}

void SponsorFormSheet::submit()
{
    OverlayDialog* overlay = OverlayDialog::of(this);
    const QString name = m_name->text().trimmed();
    // A new sponsor needs a name and a picture. An edit needs only the name, because leaving the
    // picture unpicked means keeping the present one. The name is tested after trimming, so spaces
    // alone count as empty.
    if (!isEdit()) {
        if (name.isEmpty() || !m_picked) {
            SnackBarHost::show(QStringLiteral("Nom et image requis."));
            return;
        }
    } else if (name.isEmpty()) {
        SnackBarHost::show(QStringLiteral("Nom requis."));
        return;
    }
    SponsorForm form;
    form.name = name;
    form.isMain = m_isMain;
    // An unset path tells the page that no new picture was picked.
    if (m_picked) {
        form.imagePath = m_picked->path;
    }
    if (overlay != nullptr) {
        // Closes the sheet and hands the form to the coroutine that opened it, which reads it back
        // as exactly this type.
        overlay->accept(form);
    }
}

} // namespace detail

// ---------------------------------------------------------------------------------------------
// Page

SponsorsPage::SponsorsPage(QWidget* parent)
    : FullScreenPage(QStringLiteral("Sponsors"), parent)
    , m_store(SponsorsStore::instance())
{
    setObjectName(QStringLiteral("SponsorsPage"));
    m_reload = addBarButton(QStringLiteral("refresh"), QStringLiteral("Recharger"));

    auto* body = new QWidget;
    auto* bodyLayout = new QVBoxLayout(body);
    bodyLayout->setContentsMargins(0, 0, 0, 0);
    m_empty = new TextLabel(QStringLiteral("Aucun sponsor."));
    m_empty->setAlignment(Qt::AlignCenter);
    m_empty->setProperty("textStyle", "onPictureEmpty");
    bodyLayout->addWidget(m_empty, 1);

    // Room at the end for the floating add button.
    QScrollArea* scroll = makeScrollingColumn(m_list, QMargins(16, 12, 16, 96));
    m_list->setSpacing(12);
    m_listArea = scroll;
    bodyLayout->addWidget(scroll, 1);
    setContent(body);

    // A child of the page itself and not of the body's layout, so it floats over the list;
    // placeAddButton has to position it by hand.
    m_add = new QToolButton(this);
    m_add->setObjectName(QStringLiteral("addSponsorButton"));
    m_add->setToolTip(QStringLiteral("Ajouter"));
    m_add->setCursor(Qt::PointingHandCursor);
    m_add->setFixedSize(56, 56);
    m_add->setIcon(::icons::icon(QStringLiteral("add"), Qt::white, 26));
    m_add->setIconSize(QSize(26, 26));
    m_add->setStyleSheet(QStringLiteral("#addSponsorButton { background: %1; border: none; border-radius: 16px; }"
                                        "#addSponsorButton:hover { background: %2; }")
                             .arg(theme::clubRed.name(), theme::clubRed.darker(110).name()));
    m_add->raise();

    connect(m_reload, &QToolButton::clicked, this, [this] { reload(); });
    connect(m_add, &QToolButton::clicked, this, [this] { openAddSponsor(); });
    // Connected before the first refresh is started, so that a change it announces is not missed.
    connect(&m_store, &SponsorsStore::changed, this, [this] { rebuild(); });
    // Shows at once what the store already holds; the refresh that follows is not waited for.
    rebuild();
    m_store.refresh();
}

QList<detail::SponsorCard*> SponsorsPage::cards() const
{
    QList<detail::SponsorCard*> shown;
    for (int i = 0; i < m_list->count(); ++i) {
        // The stretch at the end of the list has no widget, so the cast gives null and it is
        // skipped.
        if (auto* card = qobject_cast<detail::SponsorCard*>(m_list->itemAt(i)->widget())) {
            shown.append(card);
        }
    }
    return shown;
}

QString SponsorsPage::emptyText() const
{
    // Asks whether the label would be shown if the page were, so the answer is also right before
    // the page appears on screen.
    return m_empty->isVisibleTo(this) ? m_empty->text() : QString();
}

// Replaces all the cards, which keeps their captured positions in step with the store. It must run
// after a change of the sponsors or of the busy set.
void SponsorsPage::rebuild()
{
    while (QLayoutItem* item = m_list->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            widget->hide();
            // Deletion waits for the event loop because this can run inside a card's own signal:
            // delete leads to removeAt, which rebuilds before its first wait. The card is hidden
            // first so that it does not linger on screen meanwhile.
            widget->deleteLater();
        }
        // An item taken from a layout belongs to the caller. Deleting it does not delete its
        // widget, and it also clears away the old stretch.
        delete item;
    }
    const QList<SponsorLocal> sponsors = m_store.sponsors();
    for (int i = 0; i < sponsors.size(); ++i) {
        const SponsorLocal& sponsor = sponsors[i];
        // The busy state is looked up by id, so a card built during a running change is disabled
        // too.
        auto* card = new detail::SponsorCard(sponsor, m_busyIds.contains(sponsor.id));
        connect(card, &detail::SponsorCard::toggleMainRequested, this, [this, i] { toggleMain(i); });
        connect(card, &detail::SponsorCard::editRequested, this, [this, i] { openEditSponsor(i); });
        connect(card, &detail::SponsorCard::deleteRequested, this, [this, i] { removeAt(i); });
        m_list->addWidget(card);
    }
    // Takes up the spare height, keeping a short list at the top.
    m_list->addStretch(1);
    m_empty->setVisible(sponsors.isEmpty());
    m_listArea->setVisible(!sponsors.isEmpty());
    m_reload->setEnabled(!m_reloading);
}

void SponsorsPage::resizeEvent(QResizeEvent* event)
{
    FullScreenPage::resizeEvent(event);
    placeAddButton();
}

void SponsorsPage::placeAddButton()
{
    // Keeps 16 pixels to the right and bottom edges: on a page of 400 by 800 the 56 pixel button
    // goes to 328, 728.
    m_add->move(width() - m_add->width() - 16, height() - m_add->height() - 16);
    m_add->raise();
}

QCoro::Task<> SponsorsPage::reload()
{
    // One reload at a time; a call during a running one returns without queuing another.
    if (m_reloading) {
        co_return;
    }
    QPointer<SponsorsPage> self(this);
    m_reloading = true;
    m_reload->setEnabled(false);
    co_await m_store.refresh();
    if (self) {
        m_reloading = false;
        m_reload->setEnabled(true);
    }
}

// Gate for toggling and removing: it stops a second change of the same sponsor. A caller that gets
// an id must take it out of m_busyIds when done, or the sponsor stays blocked. The id is kept
// instead of the index because positions may shift during the wait.
QString SponsorsPage::claimSponsor(int index)
{
    const QList<SponsorLocal> sponsors = m_store.sponsors();
    if (index < 0 || index >= sponsors.size() || m_busyIds.contains(sponsors[index].id)) {
        return QString();
    }
    m_busyIds.insert(sponsors[index].id);
    return sponsors[index].id;
}

QCoro::Task<> SponsorsPage::toggleMain(int index)
{
    const QString id = claimSponsor(index);
    if (id.isEmpty()) {
        co_return;
    }
    QPointer<SponsorsPage> self(this);
    // This change reports a refusal through its result, so it is awaited directly instead of going
    // through runSponsorChange.
    const bool accepted = co_await m_store.toggleMain(index);
    if (!self) {
        co_return;
    }
    // Released before the rebuild, otherwise the new card would still have its buttons disabled.
    m_busyIds.remove(id);
    rebuild();
    if (!accepted) {
        SnackBarHost::show(kSponsorUpdateFailed);
    }
}

QCoro::Task<> SponsorsPage::removeAt(int index)
{
    const QString id = claimSponsor(index);
    if (id.isEmpty()) {
        co_return;
    }
    QPointer<SponsorsPage> self(this);
    // Shows the card with star and delete disabled while the removal runs.
    rebuild();
    // The index is handed to the store before anything is waited for, so it still names the
    // claimed sponsor. A failure is reported by runSponsorChange, and the id is released below in
    // that case too.
    co_await runSponsorChange(m_store.removeAt(index));
    if (self) {
        m_busyIds.remove(id);
        rebuild();
    }
}

QCoro::Task<> SponsorsPage::openAddSponsor()
{
    BottomSheet::Options options;
    options.dragHandle = true;
    const std::optional<std::any> result = co_await BottomSheet::show(this, new detail::SponsorFormSheet, options);
    // The pointer form of any_cast gives null for another type instead of throwing, so a dismissed
    // sheet and an unexpected result both end here quietly.
    const auto* form = result ? std::any_cast<detail::SponsorForm>(&*result) : nullptr;
    if (form == nullptr || !form->imagePath) {
        co_return;
    }
    // Not waited for: the new sponsor is listed when the backend has answered.
    runSponsorChange(m_store.addSponsor(*form->imagePath, form->isMain, form->name));
}

QCoro::Task<> SponsorsPage::openEditSponsor(int index)
{
    const QList<SponsorLocal> sponsors = m_store.sponsors();
    if (index < 0 || index >= sponsors.size()) {
        co_return;
    }
    // The copy fills the sheet and keeps the id for the lookup after the wait, whatever happens to
    // the list meanwhile.
    const SponsorLocal sponsor = sponsors[index];
    BottomSheet::Options options;
    options.dragHandle = true;
    const std::optional<std::any> result =
        co_await BottomSheet::show(this, new detail::SponsorFormSheet(sponsor), options);
    const auto* form = result ? std::any_cast<detail::SponsorForm>(&*result) : nullptr;
    if (form == nullptr) {
        co_return;
    }
    // The list may have changed while the sheet was open: the sponsor is found by its identifier.
    const int at = currentIndexOf(sponsor.id);
    // The sponsor was removed while the sheet was open, so the edit has no target and the user is
    // told.
    if (at < 0) {
        SnackBarHost::show(kSponsorUpdateFailed);
        co_return;
    }
    // Without a new pick the path is passed as an empty string. The index was looked up just above
    // with no wait in between, so it is still current.
    runSponsorChange(m_store.updateSponsor(form->imagePath.value_or(QString()), at, form->isMain, form->name));
}
