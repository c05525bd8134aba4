/*
 * Builds a hidden box with a text field and a close button and returns pointers to all three; the
 * box is the Qt parent of the other two.
 */
#include "ui/search_pill.h"

#include "ui/icon_button.h"
#include "ui/theme.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QWidget>

SearchPill makeSearchPill(QWidget* parent, const QString& placeholder, const QString& closeToolTip)
{
    SearchPill pill;
    pill.box = new QWidget(parent);
    pill.box->setObjectName(QStringLiteral("searchPill"));
    pill.box->setFixedSize(210, 40);
    pill.box->setAttribute(Qt::WA_StyledBackground);
    auto* row = new QHBoxLayout(pill.box);
    row->setContentsMargins(14, 0, 2, 0);
    row->setSpacing(2);
    pill.field = new QLineEdit(pill.box);
    pill.field->setFrame(false);
    pill.field->setPlaceholderText(placeholder);
    pill.field->setProperty("variant", "bareSearch");
    // The stretch gives the field the width that the button leaves.
    row->addWidget(pill.field, 1);
    pill.close = new IconButton(QStringLiteral("close"), theme::navy, closeToolTip, pill.box);
    pill.close->setDiameter(34);
    row->addWidget(pill.close);
    // Hidden explicitly, so showing the parent does not bring it up.
    pill.box->hide();
    return pill;
}
