// The links to the web service's pages.
#include "corvid/ground/weblinks.h"

#include "corvid/ground/appsettings.h"
#include "corvid/ground/programinfo.h"
#include "corvid/ground/uitext.h"

#include <QUrl>

namespace {

QString linkWithoutTrailingSlash(QString text) {
    // Cuts one slash at most: "/school/" becomes "/school", "/" becomes empty, and an empty text
    // stays as it is.
    if (text.endsWith(QLatin1Char('/')))
        text.chop(1);
    return text;
}

// "<base>/<language><path>": with a login-target override its address
// without path is the base and its path follows the language.
QString languageLink(const QString& defaultBase) {
    QString base = defaultBase;
    QString path;
    const QUrl override = AppSettings::loginToOverride();
    if (!override.isEmpty()) {
        // An override with path "/school/" and language "fi" gives its own host, then "/fi", then
        // "/school". The caller's default base is dropped entirely.
        base = override.adjusted(QUrl::RemovePath).toString();
        path = override.path();
    }
    return QStringLiteral("%0/%1").arg(linkWithoutTrailingSlash(base), AppSettings::language()) +
           linkWithoutTrailingSlash(path);
}

} // namespace

QString serviceUrlWithLanguage() {
    return languageLink(AppSettings::soapHost());
}

QString forgotPasswordUrl() {
    // The link carries the language between host and page. Without an override the base is the
    // login address, not the SOAP host that serviceUrlWithLanguage() starts from.
    return uiText(207).arg(languageLink(AppSettings::loginTo()));
}

QString registerUrl() {
    return uiText(208).arg(languageLink(AppSettings::loginTo()));
}

QString helpUrl() {
    const QString base = linkWithoutTrailingSlash(AppSettings::soapHost());
    const int mode = AppSettings::serviceMode();
    const QString language = AppSettings::language();
    const QString locale = AppSettings::locale();
    QString folder = language;
    QString suffix = language.toUpper();
    if (mode == 0 && locale == QLatin1String("CN")) {
        // For language "zh" the folder is "zh_cn" and the suffix "zh_CN"; the plain case gives
        // "fi" and "FI".
        folder = language + QLatin1Char('_') + locale.toLower();
        suffix = language.toLower() + QLatin1Char('_') + locale.toUpper();
    } else if ((mode == 0 && language == QLatin1String("hu")) ||
               (mode == 1 && locale == QLatin1String("CN"))) {
        folder = QStringLiteral("en");
        suffix = QStringLiteral("EN");
    }
    return uiText(209).arg(base, folder, suffix);
}

QString serviceLinkHtml() {
    const QUrl url = AppSettings::loginToUrl();
    QString target;
    if (AppSettings::serviceMode() == 1)
        target = url.toString() + AppSettings::loginToAlias();
    else
        target = serviceUrlWithLanguage();
    target += uiText(214) + programVersion();
    // Both values go in with one arg() call, so a percent sign in the target is not taken for the
    // second marker.
    return uiText(114).arg(target, url.host());
}
