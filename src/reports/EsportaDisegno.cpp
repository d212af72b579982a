/*
 * Saves the current drawing either as a bitmap of the view or as a DXF file, and reports the
 * outcome to the user. SalvaDisegno is the guarded entry: it refuses some targets, gathers the
 * sources from the host, and turns failures into a message. For DXF, the plan is copied into a
 * scratch database, optionally replaced by an imported background, completed with layers, blocks
 * and unit symbols, and exported in the last step. That order matters, because the import discards
 * the copied plan, and the background's names must be cleared before the export defines its own.
 */
#include "reports/EsportaDisegno.h"

#include "core/AppError.h"
#include "core/Database.h"
#include "core/ErrorCodes.h"
#include "core/Progress.h"
#include "core/SafeFile.h"
#include "core/UserInterface.h"
#include "core/modGenerale.h"
#include "core/modLingua.h"
#include "drawing/DrawingCursor.h"
#include "platform/cad/DrawingControl.h"
#include "reports/RelazioneRtf.h"
#include "reports/ReportHost.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <QSet>
#include <algorithm>

namespace EsportaDisegno {
namespace {

const QString Bmp = QStringLiteral("bmp");
const QString Dxf = QStringLiteral("dxf");

// The characters a background's names may not hold, handled in this order.
const QString CaratteriVietati = QStringLiteral(".,;()?/!%&[]+-*\\|^' ");

// The widest name a layer, block or style record holds.
constexpr int LarghezzaNome = 40;

// A free name: the name itself, or with "_1", "_2", ... when taken without regard to case.
QString nomeLibero(const QString& nome, const QSet<QString>& presi) {
    // The set must hold upper-case names, as every test here is made in upper case. A free name
    // comes back untouched, whatever its length. A taken one is shortened until name and suffix
    // fit in 40 UTF-8 bytes: "Muri" becomes "Muri_1", while forty letters A lose two to make room
    // for "_1". Whole characters are chopped but bytes are counted, so twenty "è" (40 bytes) lose
    // just one.
    if (!presi.contains(nome.toUpper())) {
        return nome;
    }
    for (int n = 1;; ++n) {
        const QString coda = QStringLiteral("_%1").arg(n);
        QString base = nome;
        while ((base + coda).toUtf8().size() > LarghezzaNome) {
            base.chop(1);
        }
        if (!presi.contains((base + coda).toUpper())) {
            return base + coda;
        }
    }
}

void definisciSeManca(DrawingStore& dxf, const QString& nome, int colore, int linea) {
    // The comparison is exact, so a layer spelled in another case does not count as present.
    // NormalizzaLayerSfondo renames such spellings in a background beforehand.
    for (const DrawingStore::LayerInfo& l : dxf.layers()) {
        if (l.name == nome) {
            return;
        }
    }
    dxf.DefineLayer(nome, colore, linea);
}

// Step 4: the zones' polygons become outlines without fill, line type and text.
void ZoneComeContorni(DrawingStore& dxf, const QStringList& idZone) {
    for (const QString& id : idZone) {
        if (!DrawingCursor::seekEntity(dxf, id.trimmed())) {
            continue;
        }
        if (!dxf.GetField(QStringLiteral("DESCR")).startsWith(QLatin1String("POLYGON"))) {
            continue;
        }
        // The code after the word is the 7 that ScriviPoligoniDxf also passes for outlines. Ids
        // that are not found, or that belong to another kind of entity, were skipped above.
        dxf.SetField(QStringLiteral("DESCR"), QStringLiteral("POLYGON   7"));
        dxf.SetField(QStringLiteral("ELINE"), QStringLiteral("256"));
        dxf.SetField(QStringLiteral("TEXT"), QString());
    }
}

} // namespace

QStringList IdGraficiZone(Database& lavoro) {
    QStringList ids;
    Query righe = lavoro.query(QStringLiteral("SELECT id_grafico FROM DatiZone ORDER BY rowid"));
    while (righe.next()) {
        ids.push_back(righe.text(QStringLiteral("id_grafico")).trimmed());
    }
    return ids;
}

QString FiltroDxf() {
    return modLingua::Testo(512);
}

QString FiltroBitmap() {
    return QStringLiteral("File Bitmap (*.bmp)");
}

std::optional<FileDisegno> FileScelto(const QString& percorso, const QString& filtro) {
    QString p = percorso.trimmed();
    if (p.isEmpty()) {
        return std::nullopt;
    }
    // An extension already typed wins over the chosen filter: "pianta.bmp" is a bitmap even under
    // the DXF filter. Without one the filter decides, and a trailing dot is not doubled, so
    // "pianta" and "pianta." both become "pianta.bmp" under the bitmap filter. The test relies on
    // "*.bmp" appearing in the text of FiltroBitmap; any other filter means DXF.
    if (QFileInfo(p).suffix().isEmpty()) {
        if (!p.endsWith(QLatin1Char('.'))) {
            p += QLatin1Char('.');
        }
        p += filtro.contains(QLatin1String("*.bmp"), Qt::CaseInsensitive) ? Bmp : Dxf;
    }
    return FileDisegno{p, p.endsWith(QLatin1String(".bmp"), Qt::CaseInsensitive)};
}

std::optional<FileDisegno> ChiediFileDisegno(const QString& caption, const QString& nomeDirLavoro) {
    // Assigned at the very end of the step, so a step that stops early leaves no choice, just as
    // an empty path does.
    std::optional<FileDisegno> scelto;
    TrappedOperation operazione(QStringLiteral("Salva file"));
    operazione.step([&] {
        FileDialogRequest richiesta;
        richiesta.title = modLingua::Testo(511);
        richiesta.directory = nomeDirLavoro;
        richiesta.fileName = caption;
        richiesta.filter = FiltroDxf() + QStringLiteral(";;") + FiltroBitmap();
        richiesta.defaultSuffix = Dxf;
        const SaveFileChoice scelta = ui().saveFile(richiesta);
        scelto = FileScelto(scelta.path, scelta.filter);
    });
    return scelto;
}

void ScriviBitmap(const QImage& vista, const QString& percorso) {
    if (vista.isNull() || vista.width() <= 0 || vista.height() <= 0) {
        throw FileWriteError(ErrorCodes::DocumentWrite, percorso, modLingua::Testo(979));
    }
    // The picture is encoded in memory first, so an encoding failure is thrown before the target
    // file is touched.
    QByteArray byte;
    QBuffer buffer(&byte);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "BMP");
    if (!writer.write(vista)) {
        throw FileWriteError(ErrorCodes::DocumentWrite, percorso, writer.errorString());
    }
    QString motivo;
    if (!SafeFile::write(percorso, byte, &motivo)) {
        throw FileWriteError(ErrorCodes::DocumentWrite, percorso, motivo);
    }
}

void NormalizzaLayerSfondo(DrawingStore& dxf) {
    // The names the export defines in each section after the background is in.
    QHash<QString, QSet<QString>> presi;
    // The names are compared in upper case, and this one is already written that way; the block
    // and style names are converted as they go in.
    presi[QStringLiteral("L")].insert(QString::fromLatin1(DatabaseDxf::LayerSimboli));
    for (const QString& n : DatabaseDxf::NomiBlocchiEsportati()) {
        presi[QStringLiteral("N")].insert(n.toUpper());
    }
    for (const QString& n : DatabaseDxf::NomiStiliEsportati()) {
        presi[QStringLiteral("S")].insert(n.toUpper());
    }
    // The DXF file always holds the text style "Standard" of its own.
    presi[QStringLiteral("S")].insert(QStringLiteral("STANDARD"));
    // Layers the export shares with the background, by their exact names; another spelling of them
    // would stand beside the export's own.
    const QStringList condivisi{QStringLiteral("0"), QStringLiteral("LineeVentilari")};

    dxf.UseKeyOrder();
    while (!dxf.Eof()) {
        const QString sezione = dxf.GetField(QStringLiteral("SECTION"));
        if (sezione == QLatin1String("L") || sezione == QLatin1String("N") || sezione == QLatin1String("S")) {
            const QString prima = dxf.GetField(QStringLiteral("DESCR")).trimmed();
            QString nome = prima;
            // Different names can become equal here: layers "A B" and "A-B" both turn into "A_B",
            // and nomeLibero then makes the second one "A_B_1".
            for (const QChar c : CaratteriVietati) {
                nome.replace(c, QLatin1Char('_'));
            }
            QSet<QString>& usati = presi[sezione];
            // True for a layer such as "lineeventilari", which differs from a shared name only in
            // case. The shared names are then marked as taken, so it becomes "lineeventilari_1";
            // the exact spelling does not trigger this.
            const bool altraGrafia = sezione == QLatin1String("L") &&
                                     std::any_of(condivisi.begin(), condivisi.end(), [&](const QString& c) {
                                         return nome.compare(c, Qt::CaseInsensitive) == 0 && nome != c;
                                     });
            if (altraGrafia) {
                for (const QString& c : condivisi) {
                    usati.insert(c.toUpper());
                }
            }
            nome = nomeLibero(nome, usati);
            usati.insert(nome.toUpper());
            if (nome != prima) {
                dxf.SetField(QStringLiteral("DESCR"), nome);
            }
        }
        dxf.Skip(1);
    }
}

void EsportaDxf(const Sorgenti& sorgenti, const QString& percorso, Progress* progress) {
    Progress silenzioso;
    // A caller without a progress display gets a local one, so the checks below need no null test.
    Progress& avanzamento = progress ? *progress : silenzioso;
    avanzamento.stage(modLingua::Testo(511));
    // The plan is read from the table the window works on, unsaved changes included; the readers
    // write nothing when they close.
    DrawingStore main;
    main.SelectWorkArea(1);
    main.OpenDrawingDbForReading(sorgenti.NomeDBGraficoMAIN);
    // The polygons are read before anything else: a background import replaces the copy of the plan.
    const std::vector<DatabaseDxf::PoligonoDxf> poligoni = DatabaseDxf::LeggiPoligoniPerDxf(main);

    DrawingControl dxf;
    dxf.SelectWorkArea(1);
    dxf.OpenScratchDb();
    dxf.ReplaceContentWith(main);
    // Done on the scratch copy, so the plan itself keeps its fills and texts.
    ZoneComeContorni(dxf, sorgenti.IdGraficiZone);
    avanzamento.check();

    bool importato = false;
    // The question is asked only when a background file is named and the option is 3. Any answer
    // but Yes keeps the copied plan.
    if (!sorgenti.NomeFileSfondo.isEmpty() && sorgenti.OpzioneSfondo == 3 &&
        messageBox(modLingua::Testo(840), {}, MsgBox::YesNo, MsgBox::Question) == MsgBox::Yes) {
        dxf.ImportDrawing(sorgenti.NomeFileSfondo);
        avanzamento.check();
        // Must run before the definitions below: the export's own names count as taken here, so
        // blocks or layers defined earlier would be renamed along with the background's.
        NormalizzaLayerSfondo(dxf);
        importato = true;
    }
    // After the import, so that the layers exist in either case; the symbols' layers come before them.
    dxf.DefineLayer(QString::fromLatin1(DatabaseDxf::LayerSimboli), 7, 2);
    definisciSeManca(dxf, QStringLiteral("0"), 7, 0);
    definisciSeManca(dxf, QStringLiteral("LineeVentilari"), 7, 1);
    DatabaseDxf::DefinisciBlocchiDxf(dxf, importato);

    DrawingStore termo;
    termo.SelectWorkArea(1);
    termo.OpenDrawingDbForReading(sorgenti.NomeDBGraficoTERMO);
    DatabaseDxf::CopiaSimboliVentilari(dxf, termo, sorgenti.ids);
    termo.OpenDrawingDb(QString());
    avanzamento.check();

    // Without an import the copied plan already holds these entities, and adding them again would
    // double them. The plan's reader stays open until here because its pillars and lines are read
    // a second time.
    if (importato) {
        DatabaseDxf::CopiaPilastriELinee(dxf, main, sorgenti.ids);
        DatabaseDxf::ScriviPoligoniDxf(dxf, poligoni);
    }
    main.OpenDrawingDb(QString());
    // The last moment the export can be stopped: the file is then written whole, in one step.
    avanzamento.check();
    dxf.ExportDxf(percorso);
    dxf.OpenDrawingDb(QString());
}

void AnnunciaSalvato(const QString& percorso) {
    messageBox(modLingua::Testo(513) + QLatin1Char('\n') + percorso + QLatin1Char('\n') +
                   modLingua::Testo(514),
               {}, MsgBox::OkOnly, MsgBox::NoIcon);
}

void Esporta(const FileDisegno& file, const Sorgenti& sorgenti, const std::function<QImage()>& vista,
             Progress* progress) {
    // The view is requested only for a bitmap. Both branches throw on failure, so the announcement
    // below is reached only after the file has been written.
    if (file.bitmap) {
        ScriviBitmap(vista(), file.percorso);
    } else {
        EsportaDxf(sorgenti, file.percorso, progress);
    }
    AnnunciaSalvato(file.percorso);
}

Sorgenti SorgentiDi(const ReportHost& host) {
    Sorgenti s;
    s.NomeDirLavoro = host.NomeDirLavoro();
    s.NomeDBGraficoMAIN = host.NomeDBGraficoMAIN();
    s.NomeDBGraficoTERMO = host.NomeDBGraficoTERMO();
    s.OpzioneSfondo = host.GetOpzioneSfondo();
    s.NomeFileSfondo = host.GetNomeFileSfondo();
    // The values are matched to the fields of IdBlocchi by position. All are strings, so a changed
    // order would still compile and would swap the symbols silently.
    s.ids = {host.IDBloccoTermostriscia(), host.IDBloccoVentorSoffitto(), host.IDBloccoVentorSoffittoTarvo(),
             host.IDBloccoVentorParete(),  host.IDBloccoVentorUSP(),      host.IDBloccoAttacco(),
             host.IDBloccoPilastro(),      host.IDBloccoCentrale()};
    // Without a database the list stays empty and no zone is turned into an outline.
    if (const std::shared_ptr<Database> db = host.database()) {
        s.IdGraficiZone = IdGraficiZone(*db);
    }
    return s;
}

void SalvaDisegno(ReportHost& host, const FileDisegno& file, Progress* progress) {
    const Uscita uscita = file.bitmap ? Uscita::Bitmap : Uscita::DisegnoDxf;
    if (FileDelLavoro(file.percorso, host.NomeDirLavoro())) {
        SegnalaUscitaNonScritta(uscita, file.percorso, modLingua::Testo(978));
        return;
    }
    try {
        // The sources are gathered inside the try block, so a failure while reading them is
        // reported like a failed write.
        Esporta(
            file, SorgentiDi(host), [&] { return host.VistaDisegno(); }, progress);
    } catch (const ProgressCancelled&) {
        // The user stopped it: nothing was written, an earlier file is as it was.
    } catch (const ProgramTerminated&) {
        // Passed on so that the program can end. This handler and the one for cancelling stand
        // before the general one, because handlers are tried in order and the general one would
        // report whatever it catches as a failed export.
        throw;
    } catch (const std::exception& e) {
        SegnalaUscitaNonScritta(uscita, file.percorso, MotivoDi(e));
    }
}

} // namespace EsportaDisegno
