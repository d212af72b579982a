#include "core/ScritturaImpostazioni.h"

#include "core/AppError.h"
#include "core/Impostazioni.h"
#include "core/ProfileFile.h"
#include "core/UserInterface.h"
#include "core/modLingua.h"

#include <QDir>
#include <QFileInfo>

namespace modGenerale {

void ScriviIni() {
    const QString path = percorsoFileImpostazioni();
    // Lines the program does not own (other keys, comments) are kept as they are.
    ProfileFile file = ProfileFile::load(path);
    const Impostazioni& s = impostazioni();
    auto write = [&](const char* section, const char* key, const QString& value) {
        file.setValue(QLatin1String(section), QLatin1String(key), value);
    };
    write("PERCORSI", "INSTALLAZIONE", s.PercorsoInstallazione);
    write("PERCORSI", "ARCHIVIOBR", s.PercorsoArchivioComponenti);
    write("PERCORSI", "ARCHIVIOUT", s.PercorsoArchivioUtente);
    write("PERCORSI", "HELP", s.PercorsoGuida);
    write("PERCORSI", "LAVORI", s.PercorsoLavori);
    write("PERCORSI", "MASTER", s.PercorsoMaster);
    write("OPZIONI", "AUTOOPENWORD",
          s.AperturaAutomaticaDocumenti ? QStringLiteral("True") : QStringLiteral("False"));
    write("OPZIONI", "LINGUA", QString::number(s.OffsetLinguaCorrente));
    for (int i = 0; i < 4; ++i) {
        write("RECENTI", ("RECENTE" + QByteArray::number(i + 1)).constData(), s.LavoriRecenti[i]);
    }
    write("GENERALI", "PROG1", s.UltimoProgettista);
    write("GENERALI", "PROG2", s.ValoreProg2);
    try {
        // The configuration folder of a new user may not exist yet.
        QDir().mkpath(QFileInfo(path).absolutePath());
        file.save(path);
    } catch (const AppError& error) {
        // The settings of this run would be lost without a word: tell the user what was not saved.
        messageBox(modLingua::Testo(847) + QLatin1Char('\n') + path + QStringLiteral("\n\n") +
                       error.message() + QStringLiteral("\n\n") + modLingua::Testo(848),
                   modLingua::Testo(67), MsgBox::OkOnly, MsgBox::Exclamation);
    }
}

} // namespace modGenerale
