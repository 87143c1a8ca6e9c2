#include "app/janela/TraducaoQt.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace janela {

// Sets pt_BR as the default QLocale and installs Qt's qtbase translation, parented to the
// application so that it lives as long as the application does.
bool TraduzirQt(QApplication& aplicacao) {
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    auto* traducao = new QTranslator(&aplicacao);
    if (!traducao->load(QLocale(QLocale::Portuguese, QLocale::Brazil), QStringLiteral("qtbase"), QStringLiteral("_"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        // The translator was never installed, so it is freed here.
        delete traducao;
        return false;
    }
    return QApplication::installTranslator(traducao);
}

}  // namespace janela
