#include "core/Impostazioni.h"

#include "core/AppError.h"
#include "core/ProfileFile.h"
#include "core/Rounding.h"
#include "core/UserInterface.h"
#include "core/modGenerale.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QStandardPaths>
#include <filesystem>
#include <system_error>

namespace modGenerale {

namespace {

Impostazioni& settings() {
    static Impostazioni instance;
    return instance;
}

const QString kFileName = QStringLiteral("Ventilari20.INI");

// The drawing control always carries its DXF reader; this is the value under which it is known.
const QString kDriverName = QStringLiteral("OPENDWG");
const QString kDriverValue = QStringLiteral("dxflib");

// A number written in the system's regional format, or with a decimal point; not a number, the empty
// text included, is a type mismatch.
double toNumber(const QString& text) {
    bool ok = false;
    double value = QLocale::system().toDouble(text, &ok);
    if (!ok) {
        value = QLocale::c().toDouble(text, &ok);
    }
    if (!ok) {
        throw AppError(ErrorCodes::TypeMismatch);
    }
    return value;
}

// "True"/"False" in any letter case, or a number (0 false, any other true).
bool toTruthValue(const QString& text) {
    const QString t = text.trimmed();
    if (t.compare(QStringLiteral("True"), Qt::CaseInsensitive) == 0) {
        return true;
    }
    if (t.compare(QStringLiteral("False"), Qt::CaseInsensitive) == 0) {
        return false;
    }
    return toNumber(t) != 0;
}

// A whole number of 16 bits, rounded half to even; out of range is an overflow.
std::int16_t toInt16Value(const QString& text) {
    return CInt(toNumber(text.trimmed()));
}

// The jobs folder by default: "Ventilari" in the user's documents folder (XDG_DOCUMENTS_DIR). The
// program folder is no place for jobs: an installed program cannot write there, and jobs are the
// user's documents.
QString defaultJobsFolder() {
    return AggiungiBarra(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)) +
           QStringLiteral("Ventilari/");
}

} // namespace

const Impostazioni& impostazioni() {
    return settings();
}

Impostazioni& impostazioniModificabili() {
    return settings();
}

QString cartellaProgramma() {
    const QString exeDir = QCoreApplication::applicationDirPath();
    const QDir installed(exeDir + QStringLiteral("/../share/ventilari"));
    if (QFileInfo(exeDir).fileName() == QStringLiteral("bin") && installed.exists()) {
        return AggiungiBarra(installed.canonicalPath());
    }
    return AggiungiBarra(exeDir);
}

bool CreaCartellaLavori(QString* motivo) {
    // Only the program's own default is made: a folder the user named and that is missing may be a
    // disk not mounted or a typing slip, and the browser then starts where it can.
    const QString cartella = settings().PercorsoLavori;
    if (cartella != defaultJobsFolder() || QFileInfo(cartella).isDir()) {
        return true;
    }
    std::error_code errore;
    std::filesystem::create_directories(std::filesystem::path(QFile::encodeName(cartella).toStdString()),
                                        errore);
    if (!errore && QFileInfo(cartella).isDir()) {
        return true;
    }
    if (motivo) {
        *motivo = errore ? QString::fromLocal8Bit(errore.message().c_str())
                         : QStringLiteral("a file of that name is in the way");
    }
    return false;
}

QString percorsoFileImpostazioni() {
    return AggiungiBarra(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)) + kFileName;
}

void LeggiIni() {
    const ProfileFile file = ProfileFile::load(percorsoFileImpostazioni());
    // The profile functions give the default only for an absent key; a key present with an empty value
    // gives the empty text. The program folder is worked out afresh for every default.
    auto read = [&](const char* section, const char* key, const QString& fallback) {
        return file.value(QLatin1String(section), QLatin1String(key)).value_or(fallback);
    };
    auto catalogue = [] { return cartellaProgramma() + QStringLiteral("archivi/ArchVentilari.dat"); };
    Impostazioni& s = settings();
    TrappedOperation op(QStringLiteral("Leggi INI"));
    op.step([&] {
        s.PercorsoInstallazione = PulisciStringaIni(read("PERCORSI", "INSTALLAZIONE", cartellaProgramma()));
    });
    op.step([&] {
        s.PercorsoArchivioComponenti = PulisciStringaIni(read("PERCORSI", "ARCHIVIOBR", catalogue()));
    });
    op.step(
        [&] { s.PercorsoArchivioUtente = PulisciStringaIni(read("PERCORSI", "ARCHIVIOUT", catalogue())); });
    op.step([&] { s.PercorsoLavori = PulisciStringaIni(read("PERCORSI", "LAVORI", defaultJobsFolder())); });
    op.step([&] {
        s.PercorsoGuida =
            PulisciStringaIni(read("PERCORSI", "HELP", cartellaProgramma() + QStringLiteral("help/")));
    });
    op.step([&] {
        s.PercorsoMaster =
            PulisciStringaIni(read("PERCORSI", "MASTER", cartellaProgramma() + QStringLiteral("Master/")));
    });
    op.step([&] {
        s.AperturaAutomaticaDocumenti =
            toTruthValue(PulisciStringaIni(read("OPZIONI", "AUTOOPENWORD", QStringLiteral("True"))));
    });
    op.step([&] { s.OffsetLinguaCorrente = toInt16Value(read("OPZIONI", "LINGUA", QStringLiteral("0"))); });
    for (int i = 0; i < 4; ++i) {
        const QByteArray key = "RECENTE" + QByteArray::number(i + 1);
        op.step([&] { s.LavoriRecenti[i] = PulisciStringaIni(read("RECENTI", key.constData(), QString())); });
    }
    op.step([&] { s.UltimoProgettista = PulisciStringaIni(read("GENERALI", "PROG1", QString())); });
    op.step([&] { s.ValoreProg2 = PulisciStringaIni(read("GENERALI", "PROG2", QString())); });
}

QString PulisciStringaIni(const QString& text) {
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text[first] == QLatin1Char(' ')) {
        ++first;
    }
    while (last > first && text[last - 1] == QLatin1Char(' ')) {
        --last;
    }
    QString result = text.mid(first, last - first);
    if (result.endsWith(QChar(0))) {
        result.chop(1);
    }
    return result;
}

QString TroncaANull(const QString& text) {
    const auto nul = text.indexOf(QChar(0));
    return nul < 0 ? text : text.left(nul);
}

bool LeggiValoreRegistro(const QString& nome, QString& valore) {
    if (nome.compare(kDriverName, Qt::CaseInsensitive) != 0) {
        return false;
    }
    valore = TroncaANull(kDriverValue);
    return true;
}

QString DriverOpenDwg(bool nome) {
    QString result;
    LeggiValoreRegistro(kDriverName, result);
    if (!result.isEmpty() && nome) {
        result = kDriverName;
    }
    return result;
}

bool DriverOpenDwgPresente() {
    return !DriverOpenDwg(false).isEmpty();
}

} // namespace modGenerale
