#include "pages/matchday/push_sender_page.h"

PushSenderPage::PushSenderPage(QWidget* parent)
    : PlaceholderScreen(QStringLiteral("PushSenderPage"), QStringLiteral("Push"), Form::Page, parent)
{}
