#include "pages/administration/admin_support_desktop_page.h"

AdminSupportDesktopPage::AdminSupportDesktopPage(QWidget* parent)
    : PlaceholderScreen(QStringLiteral("AdminSupportDesktopPage"), QStringLiteral("Support"), Form::Embedded,
                        parent)
{}
