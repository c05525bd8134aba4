#pragma once

#include "services/sponsors_store.h"
#include "ui/card_frame.h"
#include "ui/full_screen_page.h"

#include <QCoroTask>
#include <QImage>
#include <QList>
#include <QSet>
#include <QString>
#include <optional>

class ElidedLabel;
class ImageBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class QVBoxLayout;

namespace detail {

// A picture the user picked for a sponsor: the picked file's name, the path of the copy that is
// uploaded (at most 1200 pixels wide and high, re-encoded), and the picture for the preview.
struct PickedImage {
    QString fileName;
    QString path;
    QImage preview;
};
// Reads the picture at `path` (a file the user chose), scales it down to fit 1200 by 1200 pixels
// and writes it, JPEG at quality 70 (PNG when it has transparency), into a private temporary
// folder under the picked file's base name. Nothing when the file is not a readable picture.
std::optional<PickedImage> preparePickedImage(const QString& path);

// A sponsor's picture: `source` loaded from the web (http or https only; anything else, a local
// path included, is never read), covering a rounded square of `size`; a light grey square with an
// "unavailable picture" icon when there is none.
ImageBox* makeSponsorImage(const QString& source, int size, QWidget* parent = nullptr);

// One sponsor of the list: picture, name, "Sponsor principal" or "Sponsor", and the star
// ("Principal"), settings ("Parametres") and delete ("Supprimer") buttons.
class SponsorCard : public CardFrame {
    Q_OBJECT
public:
    SponsorCard(const SponsorLocal& sponsor, bool busy, QWidget* parent = nullptr);

    const SponsorLocal& sponsor() const { return m_sponsor; }
    QString nameText() const;
    QString kindText() const;
    QToolButton* starButton() const { return m_star; }
    QToolButton* editButton() const { return m_edit; }
    QToolButton* deleteButton() const { return m_delete; }
    ImageBox* image() const { return m_image; }

Q_SIGNALS:
    void toggleMainRequested();
    void editRequested();
    void deleteRequested();

private:
    SponsorLocal m_sponsor;
    ImageBox* m_image;
    ElidedLabel* m_name;
    QLabel* m_kind;
    QToolButton* m_star;
    QToolButton* m_edit;
    QToolButton* m_delete;
};

// What the add and edit sheets give back.
struct SponsorForm {
    QString name;                     // trimmed
    std::optional<QString> imagePath; // the picked picture's upload copy, if one was picked
    bool isMain = false;
};

// The sheet that adds a sponsor ("Ajouter un sponsor") or edits one ("Modifier le sponsor"): the
// name, a picture from the file selector ("Galerie") with its preview, the main flag, and
// "Annuler" with "Ajouter" or "Enregistrer".
class SponsorFormSheet : public QWidget {
    Q_OBJECT
public:
    // Without `current`: the add sheet; with it: the edit sheet of that sponsor.
    explicit SponsorFormSheet(std::optional<SponsorLocal> current = std::nullopt, QWidget* parent = nullptr);

    bool isEdit() const { return m_current.has_value(); }
    QLineEdit* nameField() const { return m_name; }
    ElidedLabel* fileLabel() const { return m_fileLabel; }
    QPushButton* galleryButton() const { return m_gallery; }
    QWidget* mainRow() const { return m_mainRow; }
    ImageBox* preview() const { return m_preview; }
    ImageBox* currentImage() const { return m_currentImage; }
    QPushButton* cancelButton() const { return m_cancel; }
    QPushButton* submitButton() const { return m_submit; }
    bool isMain() const { return m_isMain; }
    const std::optional<PickedImage>& pickedImage() const { return m_picked; }

    // What "Galerie" runs: the file selector, then the picked picture.
    QCoro::Task<> pickImage();
    void setPickedImage(const PickedImage& image);
    void toggleMain();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void submit();
    void refresh();

    std::optional<SponsorLocal> m_current;
    std::optional<PickedImage> m_picked;
    bool m_isMain = false;
    QLineEdit* m_name;
    ElidedLabel* m_fileLabel;
    QPushButton* m_gallery;
    QWidget* m_mainRow;
    QLabel* m_mainStar;
    ImageBox* m_preview;
    ImageBox* m_currentImage = nullptr;
    QPushButton* m_cancel;
    QPushButton* m_submit;
};

} // namespace detail

// The club's sponsors ("Sponsors"): the list of the process-wide sponsors store, to which the page
// adds, in which it edits, flags as main and removes sponsors. Everything it shows is the store's
// state; the home slides editor offers the same sponsors. No inputs; closes without a result.
class SponsorsPage : public FullScreenPage {
    Q_OBJECT
public:
    explicit SponsorsPage(QWidget* parent = nullptr);

    QToolButton* reloadButton() const { return m_reload; }
    QToolButton* addButton() const { return m_add; }
    // The cards shown, in the store's order.
    QList<detail::SponsorCard*> cards() const;
    // "Aucun sponsor." while the store holds none, else empty.
    QString emptyText() const;

    QCoro::Task<> openAddSponsor();
    QCoro::Task<> openEditSponsor(int index);
    QCoro::Task<> toggleMain(int index);
    QCoro::Task<> removeAt(int index);
    QCoro::Task<> reload();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void rebuild();
    void placeAddButton();
    // The id of the sponsor at `index`, now marked busy; empty when there is none or it is busy.
    QString claimSponsor(int index);

    SponsorsStore& m_store;
    QSet<QString> m_busyIds;
    bool m_reloading = false;
    QToolButton* m_reload;
    QToolButton* m_add;
    QLabel* m_empty;
    QWidget* m_listArea;
    QVBoxLayout* m_list;
};
