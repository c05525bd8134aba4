#pragma once

class QScrollArea;
class QWidget;

// A vertical scroll area without a frame or a sideways bar, through which the page (or the card)
// behind it shows: the body of a section or the middle of a dialog.
//
//   QScrollArea* scroll = makeTransparentScrollArea(this);
//   outer->addWidget(scroll);
//   scroll->setWidget(content);   // content->setAutoFillBackground(false) keeps it see-through
QScrollArea* makeTransparentScrollArea(QWidget* parent);
// The same look given to a scroll area made otherwise (a subclass, say).
void makeScrollAreaTransparent(QScrollArea* scroll);
// A content widget for `scroll`, made in its viewport, where setWidget() leaves it. A content built
// elsewhere is moved in by setWidget(), and moving a widget under the style sheet styles it again
// with every child that has a style of its own (which makes a section's body about twice as slow
// to put on screen).
QWidget* makeScrollContent(QScrollArea* scroll);
