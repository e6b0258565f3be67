// The web service's pages the program opens in the browser, built from the
// service mode, the endpoints with their overrides and the user's language.
#pragma once

#include <QString>

// The service's pages in the user's language.
QString serviceUrlWithLanguage();
QString forgotPasswordUrl();
QString registerUrl();
// The help page in the user's language; the languages without their own
// help pages get the English one.
QString helpUrl();
// The HTML link to the service with the referrer and the program version.
QString serviceLinkHtml();
