// The project window keeps the job's analysed networks: it loads them when it is bound and saves them
// when it closes, before the general data, each a step of its own.
#include "../support/ScriptedUserInterface.h"
#include "ProgettoFixture.h"
#include "core/UserInterface.h"
#include "network/AnalisiReti.h"
#include "project/FrameDatiGenerali.h"
#include "project/PagineFinestra.h"
#include "support/network/NetworkTrees.h"

#include <QLineEdit>
#include <QSqlRecord>

namespace {

// Every row of the saved analyses in stored order, without the keys that a save gives anew.
std::vector<QVariantList> righeSalvate(const QString& percorso) {
    auto db = JobDatabase::open(percorso);
    // With ID and ID_Padre left out of the comparison, the position in the list is all that ties a
    // row to its section, so the rows must come in a fixed order. Two saves match only when they
    // wrote the same sections in the same sequence.
    Query q = db->query(QStringLiteral("SELECT * FROM DatiAnalisiReti ORDER BY ID"));
    std::vector<QVariantList> righe;
    while (q.next()) {
        QVariantList riga;
        for (int i = 0; i < q.record().count(); ++i) {
            const QString campo = q.record().fieldName(i);
            if (campo != QLatin1String("ID") && campo != QLatin1String("ID_Padre")) {
                riga << q.value(i);
            }
        }
        righe.push_back(riga);
    }
    return righe;
}

} // namespace

TEST_F(ProgettoTest, AWindowClosedWithoutAnalysesLeavesNoSavedAnalyses) {
    apri(false)->close();
    EXPECT_TRUE(righeSalvate(JobFiles::jobDatabasePath(cartella)).empty());
}

// A round trip: networks are saved directly, a window loads them, and closing it must write equal
// rows. The fields are checked in between, so that a window that loaded nothing and left the table
// alone would fail too.
TEST_F(ProgettoTest, AJobReopenedAndClosedKeepsItsSavedNetworks) {
    apri(false)->close();
    const QString percorso = JobFiles::jobDatabasePath(cartella);
    GeneratedNetwork andata = makeComb(120, 3);
    GeneratedNetwork ritorno = makeComb(120, 4);
    // The return network is the second in the list given to Salva and carries code 3, which is
    // read back as TipoDiTratto from GetTrattiRete(1). Networks count from 0, but Item counts from
    // 1.
    ritorno.setNetwork(3);
    andata.primo().CompattaDiramazione();
    ritorno.primo().CompattaDiramazione();
    andata.primo().TuboImposto = true;
    andata.primo().IDTuboScelto = 6;
    // A network without sections must survive as an empty one: its place in the list is kept and
    // GetTrattiRete(2) gives a count of 0.
    TrattiDalNodo terza;
    AnalisiReti::Salva(*JobDatabase::open(percorso), {andata.radice.get(), ritorno.radice.get(), &terza});
    const std::vector<QVariantList> prima = righeSalvate(percorso);
    // Two empty lists would compare equal at the end and prove nothing.
    ASSERT_FALSE(prima.empty());

    mProgetto* w = apri(true);
    ASSERT_EQ(w->GetTrattiRete(0)->Count(), 1);
    EXPECT_TRUE(w->GetTrattiRete(0)->Item(1).TuboImposto);
    EXPECT_EQ(w->GetTrattiRete(0)->Item(1).IDTuboScelto, 6);
    EXPECT_EQ(w->GetTrattiRete(1)->Item(1).TipoDiTratto, 3);
    EXPECT_EQ(w->GetTrattiRete(2)->Count(), 0);
    w->close();
    EXPECT_EQ(righeSalvate(percorso), prima);
}

TEST_F(ProgettoTest, AFailedSaveOfTheAnalysesIsReportedAndTheGeneralDataAreStillWritten) {
    apri(false)->close();
    const QString percorso = JobFiles::jobDatabasePath(cartella);
    GeneratedNetwork andata = makeComb(40, 5);
    TrattiDalNodo vuota;
    AnalisiReti::Salva(*JobDatabase::open(percorso), {andata.radice.get(), &vuota, &vuota});
    // This snapshot is what must remain after the failed save.
    const std::vector<QVariantList> prima = righeSalvate(percorso);

    mProgetto* w = apri(true);
    // The trigger is made after the direct save and the loading, so it strikes only the save at
    // closing. It refuses a single row, the one with IDUnivoco 7, and not the whole table.
    JobDatabase::open(percorso)->exec(
        QStringLiteral("CREATE TRIGGER guasto BEFORE INSERT ON DatiAnalisiReti WHEN NEW.IDUnivoco = 7 "
                       "BEGIN SELECT RAISE(ABORT, 'guasto di prova'); END"));
    w->pagineFinestra().frameDatiGenerali()->txtEdificio()->setText(QStringLiteral("Deposito nord"));
    ScriptedUiScope ui;
    // The answer must be queued before close(), because the message box appears while that call is
    // running.
    ui->answer(MsgBox::Ok);
    w->close();
    ASSERT_EQ(ui->boxes().size(), 1u);
    EXPECT_TRUE(ui->boxes().front().text.contains(QStringLiteral("guasto di prova")));
    EXPECT_EQ(righeSalvate(percorso), prima); // the rows saved before stay whole
    EXPECT_EQ(generale("Edificio1").toString(), QStringLiteral("Deposito nord"));
}
