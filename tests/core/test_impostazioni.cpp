/*
 * Follows the settings from the INI file into the shared Impostazioni object and back. LeggiIni
 * fills the object, using defaults for absent keys and an error box for values that cannot be
 * converted; ScriviIni merges it into the lines already in the file. ProfileFile, tested on its
 * own towards the end, does the line handling beneath. Since the object and the file outlive a
 * single test, the fixture resets both, and a test that imitates a new start must clear the object
 * before reading again.
 */
#include "core/AppError.h"
#include "core/Impostazioni.h"
#include "core/ProfileFile.h"
#include "core/ScritturaImpostazioni.h"
#include "core/modGenerale.h"
#include "support/Files.h"
#include "support/ScriptedUserInterface.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace modGenerale;

namespace {

QString readAll(const QString& path) {
    return QString::fromUtf8(fileBytes(path));
}

void writeFile(const QString& path, const QString& text) {
    writeFileBytes(path, text.toUtf8());
}

// Every test starts from the settings as they are before start-up and with no settings file.
class Settings : public ::testing::Test {
protected:
    // The reset runs on both sides: before, so that nothing left by other tests in the process is
    // seen, and after, so that later tests do not inherit these settings.
    void SetUp() override { reset(); }
    void TearDown() override { reset(); }
    static void reset() {
        impostazioniModificabili() = Impostazioni{};
        const QString path = percorsoFileImpostazioni();
        // The failed-write test puts a folder where the file belongs, and QFile::remove cannot
        // delete a folder. Without this branch it would stay and spoil the tests that follow.
        if (QFileInfo(path).isDir()) {
            QDir(path).removeRecursively();
        } else {
            QFile::remove(path);
        }
    }
    static void writeSettings(const QString& text) { writeFile(percorsoFileImpostazioni(), text); }
};

} // namespace

TEST_F(Settings, DefaultsWithNoFileFollowTheProgramFolder) {
    ScriptedUiScope ui;
    LeggiIni();
    const QString p = cartellaProgramma();
    EXPECT_TRUE(p.endsWith('/'));
    // Canonical paths are compared because the two spellings may differ, for instance by the
    // closing slash or a link on the way.
    EXPECT_EQ(QDir(p).canonicalPath(), QDir(QCoreApplication::applicationDirPath()).canonicalPath());
    const auto& s = impostazioni();
    EXPECT_EQ(s.PercorsoInstallazione, p);
    EXPECT_EQ(s.PercorsoArchivioComponenti, p + "archivi/ArchVentilari.dat");
    EXPECT_EQ(s.PercorsoArchivioUtente, p + "archivi/ArchVentilari.dat");
    // Jobs are the user's documents; the folder is made when it is first needed, not by reading.
    const QString documenti = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    EXPECT_EQ(s.PercorsoLavori, documenti + "/Ventilari/");
    EXPECT_FALSE(QFileInfo::exists(s.PercorsoLavori));
    EXPECT_EQ(s.PercorsoMaster, p + "Master/");
    EXPECT_EQ(s.PercorsoGuida, p + "help/");
    EXPECT_EQ(s.OffsetLinguaCorrente, 0);
    EXPECT_TRUE(s.AperturaAutomaticaDocumenti);
    for (const auto& recent : s.LavoriRecenti) {
        EXPECT_TRUE(recent.isEmpty());
    }
    EXPECT_TRUE(s.UltimoProgettista.isEmpty());
    EXPECT_TRUE(ui->boxes().empty());
    EXPECT_TRUE(percorsoFileImpostazioni().endsWith("/Ventilari20.INI"));
}

TEST_F(Settings, ValuesAreReadAsWrittenWithBlanksRemovedAndNothingCut) {
    ScriptedUiScope ui;
    // One slash and 199 letters make 200 characters, which the size check below uses to show that
    // a long path is not cut.
    const QString longPath = "/" + QString(199, 'x');
    // The text mixes CR LF and LF, writes a section and a key in small letters and puts blanks
    // around values, all of which reading must accept. HELP has no closing slash and MASTER is
    // empty on purpose.
    writeSettings("[percorsi]\r\n"
                  "lavori=  /home/anna/Jobs/  \r\n"
                  "HELP=/opt/help\r\n"
                  "ARCHIVIOBR=" +
                  longPath +
                  "\r\n"
                  "MASTER=\r\n"
                  "[OPZIONI]\n"
                  "LINGUA=1000\n"
                  "AUTOOPENWORD= false \n"
                  "[RECENTI]\n"
                  "RECENTE2=/home/anna/Jobs/Capannone 2\n"
                  "[GENERALI]\n"
                  "PROG1=Ing. Rossi\n"
                  "PROG2=x=y\n");
    LeggiIni();
    const auto& s = impostazioni();
    EXPECT_EQ(s.PercorsoLavori, "/home/anna/Jobs/");
    EXPECT_EQ(s.PercorsoGuida, "/opt/help"); // no '/' is added: the help file becomes /opt/helpHelpIT.html
    EXPECT_EQ(s.PercorsoArchivioComponenti, longPath);
    EXPECT_EQ(s.PercorsoArchivioComponenti.size(), 200);
    EXPECT_EQ(s.PercorsoMaster, ""); // present but empty: no default
    EXPECT_EQ(s.OffsetLinguaCorrente, 1000);
    EXPECT_FALSE(s.AperturaAutomaticaDocumenti);
    // Only RECENTE2 is in the file, so index 1 is filled and index 0 stays empty: entries keep
    // their numbered place and do not move up.
    EXPECT_EQ(s.LavoriRecenti[0], "");
    EXPECT_EQ(s.LavoriRecenti[1], "/home/anna/Jobs/Capannone 2");
    EXPECT_EQ(s.UltimoProgettista, "Ing. Rossi");
    // Only the first equals sign separates key from value; later ones belong to the value.
    EXPECT_EQ(s.ValoreProg2, "x=y");
    EXPECT_TRUE(ui->boxes().empty());
}

TEST_F(Settings, ConversionsOfFlagAndLanguage) {
    struct Case {
        const char* autoOpen;
        const char* language;
        bool flag;
        int offset;
    };
    // The flag takes True and False in any case, or a number where zero is false and anything else
    // true. The language is rounded to a whole number with halves going to the even neighbour:
    // 1000.5 gives 1000, 1001.5 gives 1002. -32768 is the lowest value 16 bits can hold.
    const Case cases[] = {
        {"True", "0", true, 0},      {"TRUE", "2000", true, 2000},       {"false", "9000", false, 9000},
        {"1", "4000", true, 4000},   {"0", " 1000 ", false, 1000},       {"-1", "1000.5", true, 1000},
        {"2", "1001.5", true, 1002}, {"fAlSe", "-32768", false, -32768},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.autoOpen) + " / " + c.language);
        ScriptedUiScope ui;
        impostazioniModificabili() = Impostazioni{};
        writeSettings(QString("[OPZIONI]\nAUTOOPENWORD=%1\nLINGUA=%2\n").arg(c.autoOpen, c.language));
        LeggiIni();
        EXPECT_EQ(impostazioni().AperturaAutomaticaDocumenti, c.flag);
        EXPECT_EQ(impostazioni().OffsetLinguaCorrente, c.offset);
        EXPECT_TRUE(ui->boxes().empty());
    }
}

TEST_F(Settings, BadValuesShowTheErrorBoxAndIgnoreKeepsThePreviousValue) {
    struct Case {
        const char* key;
        const char* value;
        int error;
    };
    // Text that is no number, or no flag, gives error 13, and so does an empty value: a key that
    // is present but empty does not fall back to the default here. 40000 is a valid number but
    // above 32767, the 16-bit limit, and gives error 6.
    const Case cases[] = {
        {"LINGUA", "", 13},          {"LINGUA", "abc", 13},    {"LINGUA", "40000", 6},
        {"AUTOOPENWORD", "yes", 13}, {"AUTOOPENWORD", "", 13},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + "=" + c.value);
        ScriptedUiScope ui;
        impostazioniModificabili() = Impostazioni{};
        // PROG1 comes after the bad value so that the test can tell whether reading went on past
        // the failed step.
        writeSettings(QString("[OPZIONI]\n%1=%2\n[GENERALI]\nPROG1=Rossi\n").arg(c.key, c.value));
        ui->answer(MsgBox::Ignore);
        LeggiIni();
        ASSERT_EQ(ui->boxes().size(), 1u);
        EXPECT_EQ(ui->boxes()[0].title, QString("Errore n°%1").arg(c.error));
        EXPECT_TRUE(ui->boxes()[0].text.contains("«LEGGI INI»"));
        EXPECT_EQ(impostazioni().OffsetLinguaCorrente, 0);
        // The failed flag keeps its value before reading; the other one takes its default.
        EXPECT_EQ(impostazioni().AperturaAutomaticaDocumenti, std::string(c.key) == "LINGUA");
        EXPECT_EQ(impostazioni().UltimoProgettista, "Rossi"); // reading went on after the failed step
    }
}

TEST_F(Settings, RetryRepeatsTheConversionAndAbortEndsTheProgram) {
    writeSettings("[OPZIONI]\nLINGUA=abc\n[GENERALI]\nPROG1=Rossi\n");
    {
        ScriptedUiScope ui;
        // The value stays abc, so each Retry fails again: first attempt, two repeats, three boxes.
        // Ignore ends the loop.
        ui->answer(MsgBox::Retry);
        ui->answer(MsgBox::Retry);
        ui->answer(MsgBox::Ignore);
        LeggiIni();
        EXPECT_EQ(ui->boxes().size(), 3u);
    }
    // The first part read PROG1 into the shared object. Without clearing it, the check that
    // UltimoProgettista is empty after Abort would fail.
    impostazioniModificabili() = Impostazioni{};
    {
        ScriptedUiScope ui;
        ui->answer(MsgBox::Abort);
        ui->answer(MsgBox::Ok); // "Chiusura del programma"
        EXPECT_THROW(LeggiIni(), ProgramTerminated);
        EXPECT_TRUE(ui->terminated());
        EXPECT_TRUE(impostazioni().UltimoProgettista.isEmpty()); // the steps after the failure never ran
    }
}

TEST_F(Settings, WriteKeepsForeignLinesAndRoundTrips) {
    ScriptedUiScope ui;
    // Besides known keys the file holds a comment, an unknown key, a blank line and an unknown
    // section. ScriviIni must carry them through, since it updates lines and does not build the
    // file anew.
    writeSettings("; written by hand\n"
                  "[percorsi]\n"
                  "Lavori=/old/\n"
                  "ALTRO=keep me\n"
                  "\n"
                  "[ESTRANEA]\n"
                  "X=1\n");
    // Reading comes first so that the object also holds the defaults for keys missing from the
    // file; those are then written out with the changed ones.
    LeggiIni();
    auto& s = impostazioniModificabili();
    EXPECT_EQ(s.PercorsoLavori, "/old/");
    s.PercorsoLavori = "/new/";
    s.OffsetLinguaCorrente = 2000;
    s.AperturaAutomaticaDocumenti = false;
    s.LavoriRecenti[0] = "/new/Job A";
    s.UltimoProgettista = "Anna Bianchi";
    // This must be a copy and not a reference, because the shared object is cleared before the
    // second read and compared with these values.
    const Impostazioni written = s;
    ScriviIni();
    EXPECT_TRUE(ui->boxes().empty());

    const QString text = readAll(percorsoFileImpostazioni());
    // The existing line is changed in place: section and key keep the spelling they had in the
    // file, and only the value is new.
    EXPECT_TRUE(text.startsWith("; written by hand\n[percorsi]\nLavori=/new/\nALTRO=keep me\n"));
    EXPECT_TRUE(text.contains("[ESTRANEA]\nX=1\n"));
    EXPECT_TRUE(text.contains("AUTOOPENWORD=False\n"));
    EXPECT_TRUE(text.contains("LINGUA=2000\n"));
    EXPECT_TRUE(text.contains("RECENTE2=\n")); // empty entries are written as empty values
    const ProfileFile file = ProfileFile::load(percorsoFileImpostazioni());
    int keys = 0;
    for (const char* section : {"PERCORSI", "OPZIONI", "RECENTI", "GENERALI"}) {
        for (const char* key :
             {"INSTALLAZIONE", "ARCHIVIOBR", "ARCHIVIOUT", "HELP", "LAVORI", "MASTER", "AUTOOPENWORD",
              "LINGUA", "RECENTE1", "RECENTE2", "RECENTE3", "RECENTE4", "PROG1", "PROG2"}) {
            // Every key is tried in every section, so a key written to a second section would
            // raise the sum. Six paths, two options, four recent jobs and two names make 14.
            keys += file.value(section, key).has_value() ? 1 : 0;
        }
    }
    EXPECT_EQ(keys, 14);

    impostazioniModificabili() = Impostazioni{};
    LeggiIni();
    const auto& r = impostazioni();
    EXPECT_EQ(r.PercorsoLavori, written.PercorsoLavori);
    EXPECT_EQ(r.PercorsoArchivioComponenti, written.PercorsoArchivioComponenti);
    EXPECT_EQ(r.OffsetLinguaCorrente, 2000);
    EXPECT_FALSE(r.AperturaAutomaticaDocumenti);
    EXPECT_EQ(r.LavoriRecenti, written.LavoriRecenti);
    EXPECT_EQ(r.UltimoProgettista, "Anna Bianchi");
}

// A value ending in NULs is read with one taken off; written back, it must not lose another at every
// start: the file keeps the value as it was, start after start.
TEST_F(Settings, AValueEndingInNulsSurvivesEveryStart) {
    ScriptedUiScope ui;
    // Built from a QChar because a NUL in a plain literal would end the string there.
    const QString nul(QChar(0));
    writeSettings("[GENERALI]\nPROG1=Anna" + nul + nul + nul + "\n");
    for (int start = 0; start < 3; ++start) {
        SCOPED_TRACE(start);
        impostazioniModificabili() = Impostazioni{};
        LeggiIni();
        // Three NULs in the file become two in memory. Writing puts the missing one back, so each
        // start finds three again; without that the value would shrink by one NUL per start.
        EXPECT_EQ(impostazioni().UltimoProgettista, "Anna" + nul + nul);
        ScriviIni();
        EXPECT_TRUE(readAll(percorsoFileImpostazioni()).contains("PROG1=Anna" + nul + nul + nul + "\n"));
    }
    EXPECT_TRUE(ui->boxes().empty());

    // A value with a NUL inside is refused as a line break is; the key keeps what it had.
    ProfileFile file;
    EXPECT_TRUE(file.setValue("S", "K", "uno"));
    for (const QString& refused : {"a" + nul + "b", QStringLiteral("a\nb"), QStringLiteral("a\rb")}) {
        EXPECT_FALSE(file.setValue("S", "K", refused));
        EXPECT_EQ(file.value("S", "K"), std::optional<QString>("uno"));
    }
}

// Line breaks of any mix (LF, CR LF, CR CR LF) never reach a value, so a save and a new start read the
// same settings as the first start.
TEST_F(Settings, ExtraCarriageReturnsBeforeTheLineFeedAreNoPartOfTheValue) {
    ScriptedUiScope ui;
    // The lines end in one, two or three carriage returns before the line feed. The second pass
    // reads what the first one wrote, so a stray return that got into a value would show up there.
    writeSettings("[PERCORSI]\r\r\nLAVORI=/x/\r\r\nMASTER=/m/\r\r\r\n[GENERALI]\r\nPROG1=Anna\r\r\n");
    for (int start = 0; start < 2; ++start) {
        SCOPED_TRACE(start);
        impostazioniModificabili() = Impostazioni{};
        LeggiIni();
        EXPECT_EQ(impostazioni().PercorsoLavori, "/x/");
        EXPECT_EQ(impostazioni().PercorsoMaster, "/m/");
        EXPECT_EQ(impostazioni().UltimoProgettista, "Anna");
        ScriviIni();
        EXPECT_FALSE(readAll(percorsoFileImpostazioni()).contains('\r'));
    }
    EXPECT_TRUE(ui->boxes().empty());
}

TEST_F(Settings, FailedWriteIsReportedAndLeavesNoFile) {
    ScriptedUiScope ui;
    LeggiIni();
    // A folder where the file should be: the file cannot be written, whoever runs the test.
    QDir().mkpath(percorsoFileImpostazioni());
    ui->answer(MsgBox::Ok);
    // The failure does not leave ScriviIni as an exception: it is shown in one box naming the
    // path, and the call returns.
    ScriviIni();
    ASSERT_EQ(ui->boxes().size(), 1u);
    EXPECT_TRUE(ui->boxes()[0].text.contains(percorsoFileImpostazioni()));
    EXPECT_TRUE(ui->boxes()[0].text.startsWith("Impossibile salvare le impostazioni"));
    EXPECT_EQ(ui->boxes()[0].title, "Attenzione");
    EXPECT_TRUE(QFileInfo(percorsoFileImpostazioni()).isDir());
}

TEST(ProfileFile, KeysAreAddedInTheirSectionAndSectionsAtTheEnd) {
    ProfileFile file;
    file.setValue("A", "K1", "1");
    file.setValue("B", "K1", "2");
    // Section and key names are matched without regard to case, so this lands in [A] and not in a
    // new [a], though the key is stored as spelled here. The next call finds K1 through k1 and
    // changes only its value.
    file.setValue("a", "k2", "3");
    file.setValue("A", "k1", "4");
    EXPECT_EQ(file.lines(), QStringList({"[A]", "K1=4", "k2=3", "[B]", "K1=2"}));
    EXPECT_EQ(file.value("a", "K1"), std::optional<QString>("4"));
    EXPECT_EQ(file.value("B", "K2"), std::nullopt);
    EXPECT_EQ(file.value("C", "K1"), std::nullopt);
}

TEST(ProfileFile, FirstKeyWinsAndCommentsAreNoKeys) {
    QTemporaryDir dir;
    const QString path = dir.filePath("t.ini");
    writeFile(path, "[S]\n;K=comment\nK = first \nK=second\n\n[T]\n");
    ProfileFile file = ProfileFile::load(path);
    // Blanks around the key are dropped for the lookup, but those in the value are kept; trimming
    // is left to the code that reads the settings.
    EXPECT_EQ(file.value("S", "K"), std::optional<QString>(" first "));
    // A new key goes after the last line with content in its section, before the blank line that
    // separates it from [T].
    file.setValue("S", "NEW", "v");
    EXPECT_EQ(file.lines(), QStringList({"[S]", ";K=comment", "K = first ", "K=second", "NEW=v", "", "[T]"}));
    // Only the first K line, the one a read would find, is replaced. It is rewritten as a whole,
    // so the blanks around the equals sign go while the capital K stays; the second K line is
    // untouched.
    file.setValue("s", "k", "x");
    EXPECT_EQ(file.lines()[2], "K=x");
    file.save(path);
    EXPECT_EQ(readAll(path), "[S]\n;K=comment\nK=x\nK=second\nNEW=v\n\n[T]\n");
    // save does not create a missing folder; it reports the failure by throwing.
    EXPECT_THROW(file.save(dir.filePath("missing/t.ini")), AppError);
}

TEST(SettingsHelpers, PulisciStringaIniAndTroncaANull) {
    const QString nul(QChar(0));
    // The 140 blanks go first, which brings the NUL to the end, where it is taken off as well. In
    // the opposite order the NUL would survive.
    EXPECT_EQ(PulisciStringaIni("abc" + nul + QString(140, ' ')), "abc");
    EXPECT_EQ(PulisciStringaIni("  abc  "), "abc");
    EXPECT_EQ(PulisciStringaIni(""), "");
    EXPECT_EQ(PulisciStringaIni("abc" + nul + nul), "abc" + nul); // one NUL only
    EXPECT_EQ(PulisciStringaIni("\tabc"), "\tabc");               // blanks only, not tabs
    // Cuts at the first NUL wherever it stands, unlike PulisciStringaIni, which takes one off the
    // end. A leading NUL therefore leaves nothing.
    EXPECT_EQ(TroncaANull("abc" + nul + "def"), "abc");
    EXPECT_EQ(TroncaANull("abc"), "abc");
    EXPECT_EQ(TroncaANull(nul + "abc"), "");
}

TEST(SettingsHelpers, DrawingDriverLookup) {
    EXPECT_EQ(DriverOpenDwg(true), "OPENDWG");
    EXPECT_FALSE(DriverOpenDwg(false).isEmpty());
    EXPECT_TRUE(DriverOpenDwgPresente());
    QString value = "unchanged";
    // An unknown name gives false and must leave the output argument alone, so a caller may set a
    // fallback in it beforehand.
    EXPECT_FALSE(LeggiValoreRegistro("ALTRO", value));
    EXPECT_EQ(value, "unchanged");
    EXPECT_TRUE(LeggiValoreRegistro("OPENDWG", value));
    EXPECT_EQ(value, DriverOpenDwg(false));
}
