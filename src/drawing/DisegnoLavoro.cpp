/*
 * Carries the drawing settings between memory and the job's DatiGenerali row. Leggi fetches each
 * field through numero or testo, both resting on campo, which refuses a missing column. Scrivi
 * instead looks the requested names up in the kCampi table and passes the collected pairs to one
 * write. The two directions share no list, so a new stored setting needs both an entry in kCampi
 * and a line in Leggi.
 */
#include "drawing/DisegnoLavoro.h"

#include "core/AppError.h"
#include "core/Database.h"
#include "core/ErrorCodes.h"
#include "core/JobDatabase.h"
#include "core/Rounding.h"
#include "core/modGenerale.h"

#include <QSqlRecord>
#include <QStringList>
#include <QVariantList>

namespace DisegnoLavoro {
namespace {

using D = ImpostazioniDisegno;

// The stored settings: the row's field and the value the settings give it.
struct Campo {
    const char* nome;
    // A plain function pointer is enough because the lambdas in the table capture nothing; the
    // settings arrive as the argument when Scrivi asks for the value.
    QVariant (*valore)(const D&);
};
// Each name must be the row's own field name, because Scrivi passes it on unchanged. Switches are
// stored as 1 or 0, which Leggi turns back with a test against zero.
const Campo kCampi[] = {
    {"Unita", [](const D& d) { return QVariant(d.UnitaDisegno); }},
    {"StartX", [](const D& d) { return QVariant(d.StartX); }},
    {"StartY", [](const D& d) { return QVariant(d.StartY); }},
    {"DimensioneDisegnoH", [](const D& d) { return QVariant(d.DimensioneDisegnoH); }},
    {"DimensioneDisegnoV", [](const D& d) { return QVariant(d.DimensioneDisegnoV); }},
    {"AreaDimensionata", [](const D& d) { return QVariant(d.AreaDimensionata ? 1 : 0); }},
    {"OpzioneSfondo", [](const D& d) { return QVariant(int(d.OpzioneSfondo)); }},
    {"NomeFileSfondo", [](const D& d) { return QVariant(d.NomeFileSfondo); }},
    {"IDLineaBordo", [](const D& d) { return QVariant(d.IDLineaBordo); }},
    {"StatoGriglia", [](const D& d) { return QVariant(d.GrigliaAttiva ? 1 : 0); }},
    {"StatoSnap", [](const D& d) { return QVariant(d.SnapAttivo ? 1 : 0); }},
    {"StatoORTHO", [](const D& d) { return QVariant(d.OrthoAttivo ? 1 : 0); }},
    {"PassoHGrid", [](const D& d) { return QVariant(d.PassoHGrid); }},
    {"PassoVGrid", [](const D& d) { return QVariant(d.PassoVGrid); }},
    {"PosizioneXNodo", [](const D& d) { return QVariant(d.PosizioneXNodo); }},
    {"PosizioneYNodo", [](const D& d) { return QVariant(d.PosizioneYNodo); }},
    {"PrimoNodoGrigliaX", [](const D& d) { return QVariant(d.PrimoNodoGrigliaX); }},
    {"PrimoNodoGrigliaY", [](const D& d) { return QVariant(d.PrimoNodoGrigliaY); }},
    {"PassoHSnap", [](const D& d) { return QVariant(d.PassoHSnap); }},
    {"PassoVSnap", [](const D& d) { return QVariant(d.PassoVSnap); }},
    {"PrimoNodoSnapX", [](const D& d) { return QVariant(d.PrimoNodoSnapX); }},
    {"PrimoNodoSnapY", [](const D& d) { return QVariant(d.PrimoNodoSnapY); }},
    {"DpLineareTubi", [](const D& d) { return QVariant(d.DpLineareTubi); }},
    {"DimTestoTermo", [](const D& d) { return QVariant(d.DimTestoTermo); }},
    {"DimTestoRete", [](const D& d) { return QVariant(d.DimTestoRete); }},
};

// Without the check, a missing column would give an invalid QVariant, which counts as null: numero
// would then report an empty field instead of a wrong table.
QVariant campo(const QSqlRecord& riga, const char* nome) {
    const int colonna = riga.indexOf(QLatin1String(nome));
    if (colonna < 0) {
        throw AppError(
            ErrorCodes::DatabaseSchema,
            QStringLiteral("Il campo %1 manca nella tabella DatiGenerali").arg(QLatin1String(nome)));
    }
    return riga.value(colonna);
}

double numero(const QSqlRecord& riga, const char* nome) {
    const QVariant v = campo(riga, nome);
    if (v.isNull()) {
        throw AppError(ErrorCodes::InvalidUseOfNull,
                       QStringLiteral("Il campo %1 di DatiGenerali è vuoto").arg(QLatin1String(nome)));
    }
    return v.toDouble();
}

QString testo(const QSqlRecord& riga, const char* nome) {
    return modGenerale::NullInVuoto(campo(riga, nome)).toString();
}

} // namespace

// Values go into d as they are read, with no rollback: if StartY raises an error, UnitaDisegno and
// StartX are already replaced while the fields after it keep their old values.
void Leggi(const QSqlRecord& riga, ImpostazioniDisegno& d, Lettura quali) {
    if (quali == Lettura::Tutte) {
        d.IDLineaBordo = testo(riga, "IDLineaBordo");
        // The cast to qint64 drops any fraction, so 2.7 becomes 2, before toInt16 narrows the
        // number.
        d.OpzioneSfondo = toInt16(qint64(numero(riga, "OpzioneSfondo")));
        // The option has to be read before this test. With 0 or 1 the file name already in d stays
        // as it was; it is not cleared.
        if (d.OpzioneSfondo > 1) {
            d.NomeFileSfondo = testo(riga, "NomeFileSfondo");
        }
        d.UnitaDisegno = numero(riga, "Unita");
        d.StartX = numero(riga, "StartX");
        d.StartY = numero(riga, "StartY");
        d.DimensioneDisegnoH = numero(riga, "DimensioneDisegnoH");
        d.DimensioneDisegnoV = numero(riga, "DimensioneDisegnoV");
        // Any value other than zero means true, so -1 counts as well as the 1 that Scrivi stores.
        d.AreaDimensionata = numero(riga, "AreaDimensionata") != 0;
        d.PassoHGrid = numero(riga, "PassoHGrid");
        d.PassoVGrid = numero(riga, "PassoVGrid");
        d.PassoHSnap = numero(riga, "PassoHSnap");
        d.PassoVSnap = numero(riga, "PassoVSnap");
        d.PosizioneXNodo = numero(riga, "PosizioneXNodo");
        d.PosizioneYNodo = numero(riga, "PosizioneYNodo");
        d.PrimoNodoGrigliaX = numero(riga, "PrimoNodoGrigliaX");
        d.PrimoNodoGrigliaY = numero(riga, "PrimoNodoGrigliaY");
        d.PrimoNodoSnapX = numero(riga, "PrimoNodoSnapX");
        d.PrimoNodoSnapY = numero(riga, "PrimoNodoSnapY");
        d.DimTestoTermo = numero(riga, "DimTestoTermo");
        d.DimTestoRete = numero(riga, "DimTestoRete");
    }
    // These four fields are read in both modes. With SoloStati they are the only ones touched, so
    // d must already hold the others.
    d.DpLineareTubi = numero(riga, "DpLineareTubi");
    d.GrigliaAttiva = numero(riga, "StatoGriglia") != 0;
    d.SnapAttivo = numero(riga, "StatoSnap") != 0;
    d.OrthoAttivo = numero(riga, "StatoORTHO") != 0;
}

// All names are resolved before the single write at the end, so one unknown name stops the call
// with nothing stored, even for the valid names before it.
void Scrivi(Database& db, const ImpostazioniDisegno& d, std::initializer_list<const char*> campi) {
    JobDatabase::DatiGenerali::Fields valori;
    for (const char* nome : campi) {
        const Campo* trovato = nullptr;
        for (const Campo& c : kCampi) {
            // qstrcmp distinguishes capitals: "unita" does not find "Unita" and ends in the error
            // below.
            if (qstrcmp(c.nome, nome) == 0) {
                trovato = &c;
            }
        }
        if (!trovato) {
            throw AppError(ErrorCodes::Internal,
                           QStringLiteral("%1 non è un'impostazione del disegno").arg(QLatin1String(nome)));
        }
        // The value is taken from d here: with GrigliaAttiva true, "StatoGriglia" is paired with
        // 1.
        valori.append({QLatin1String(trovato->nome), trovato->valore(d)});
    }
    JobDatabase::DatiGenerali::write(db, valori);
}

} // namespace DisegnoLavoro
