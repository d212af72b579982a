// The zone form's demand methods: the options a zone may choose, the building split and its totals.
#include "CopyDialogDriver.h"
#include "ZoneFormFixture.h"
#include "core/modLingua.h"
#include "shell/kit/sdBar.h"

#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

using modLingua::Testo;

namespace {

// A zone as the tables below give it: its method, split volume, percentage and demand.
struct Zona {
    Zona(QVariant t, QVariant v = {}, QVariant p = {}, QVariant f = {})
        : tipo(std::move(t)), volumeCB(std::move(v)), percentuale(std::move(p)), fabbisogno(std::move(f)) {}
    QVariant tipo;
    QVariant volumeCB;
    QVariant percentuale;
    QVariant fabbisogno;
};

struct Lavoro : ZoneForm {
    QList<qint64> ids;
    explicit Lavoro(const QList<Zona>& zone) {
        int n = 1;
        for (const Zona& z : zone) {
            // Plan areas of 20 m2 per zone number at 5 m: loading gives zone k a volume of 100 k m3.
            ids << job.zona(n, z.tipo, z.volumeCB, z.percentuale, z.fabbisogno, 20.0 * n, 5);
            ++n;
        }
    }
    int tipo(int k) { return job.campo(ids[k], QStringLiteral("TipoDiCalcolo")).toInt(); }
    void avanti() { form.tlbOpzioni_BtnClick(2, QString()); }
    void indietro() { form.tlbOpzioni_BtnClick(1, QString()); }
};

} // namespace

TEST(ZoneFormOptions, WhoMayChooseWhichMethod) {
    // zones of the job, row opened, Next pressed (times) -> option selected, options enabled, code
    // stored for the zone shown
    const struct {
        const char* caso;
        QList<Zona> zone;
        int riga;
        int avanti;
        int opzione;
        const char* abilitate;
        int tipo;
    } cases[] = {
        {"one zone", {{1}}, 0, 0, 0, "1001", 1},
        {"one zone still in a split", {{2, 100.0}}, 0, 0, 1, "1001", 2},
        {"zone 1 of several", {{4}, {1}}, 0, 0, 3, "1111", 4},
        {"zone 2 of 3 without a split", {{1}, {1}, {4}}, 1, 0, 0, "1111", 1},
        {"... then Next", {{1}, {1}, {4}}, 1, 1, 3, "1001", 4},
        {"zone 1 on the volume split, zone 2", {{2}, {1}, {1}}, 1, 0, 1, "0110", 2},
        {"... then zone 3", {{2}, {1}, {1}}, 1, 1, 1, "0100", 2},
        {"volume and percentage together", {{2}, {1}, {3}}, 1, 0, 2, "0110", 3},
        {"a Null method", {{QVariant()}, {1}}, 0, 0, 0, "1111", 1},
        {"a method outside 1-4", {{7}, {1}}, 0, 0, 0, "1111", 1},
    };
    for (const auto& c : cases) {
        Lavoro l(c.zone);
        l.apri(c.riga);
        for (int i = 0; i < c.avanti; ++i) {
            l.avanti();
        }
        const int mostrata = c.riga + c.avanti;
        EXPECT_EQ(l.opzione(), c.opzione) << c.caso;
        EXPECT_EQ(l.cornice(), c.opzione) << c.caso;
        EXPECT_EQ(l.abilitate(), QString::fromLatin1(c.abilitate)) << c.caso;
        EXPECT_EQ(l.tipo(mostrata), c.tipo) << c.caso;
        // Written through the caller's model, whose grid shows it.
        EXPECT_EQ(l.griglia(mostrata, "TipoDiCalcolo").toInt(), c.tipo) << c.caso;
        l.chiudi();
    }
}

TEST(ZoneFormOptions, AClickRunsAlsoOnTheSelectedOption) {
    Lavoro l({{1}, {1}});
    l.apri(0);
    l.job.db->exec(QStringLiteral("UPDATE DatiZone SET TipoDiCalcolo = 4 WHERE ID = ?"), {l.ids[0]});
    l.form.OptCalcOption_Click(0);
    EXPECT_EQ(l.tipo(0), 1);
    l.chiudi();
}

TEST(ZoneFormSplit, TheTotalBySplitsVolumeOverEveryZone) {
    // Zone 1 (100 m3) shown on the volume split; zone 2 was loaded once (300 m3); zone 3 never (0 W).
    Lavoro l({{2}, {1, 300.0, QVariant(), 50.0}, {4, QVariant(), QVariant(), 70.0}});
    l.apri(0, 1000);
    EXPECT_EQ(l.form.txtFabbisognoTotale->text(), "1000");
    EXPECT_EQ(l.form.lblSommaVolumi->text(), "400");
    l.form.txtFabbisognoTotale->setText(QStringLiteral("20000"));
    l.ui->answer(MsgBox::Yes); // zones 2 and 3 had demands of their own
    l.form.txtFabbisognoTotale_LostFocus();
    ASSERT_EQ(l.ui->boxes().size(), 1u);
    EXPECT_EQ(l.ui->boxes()[0].text, Testo(912).arg(QStringLiteral("2, 3")));
    EXPECT_EQ(l.numero(l.ids[0], "Fabbisogno"), 5000);
    EXPECT_EQ(l.numero(l.ids[1], "Fabbisogno"), 15000);
    EXPECT_EQ(l.numero(l.ids[2], "Fabbisogno"), 0);
    EXPECT_EQ(l.form.lblFabbisognoZona->text(), "5000");
    EXPECT_EQ(l.form.txtFabbisognoTotale1->text(), "20000");
    EXPECT_EQ(l.form.FabbisognoLocale(), 20000);
    // A negative total is refused and changes nothing.
    l.ui->answer(MsgBox::Ok);
    l.form.txtFabbisognoTotale->setText(QStringLiteral("-5"));
    l.form.txtFabbisognoTotale_LostFocus();
    EXPECT_EQ(l.ui->boxes().size(), 2u);
    EXPECT_EQ(l.numero(l.ids[1], "Fabbisogno"), 15000);
    EXPECT_EQ(l.form.txtFabbisognoTotale->text(), "20000");
    l.chiudi();
    // The caller's grid shows the split once the form has left the zone.
    EXPECT_EQ(l.griglia(1, "Fabbisogno").toDouble(), 15000);
    EXPECT_EQ(l.form.FabbisognoLocale(), 20000);
}

// A split by volume that would replace demands the user gave (a known value, the simplified method)
// asks first, naming those zones, with No as its default: No changes nothing, Yes gives every zone its
// share and the split's method, so that each shows where its demand came from. The share follows a
// typed room height as it does a picked one.
TEST(ZoneFormSplit, TheSplitAsksBeforeReplacingTypedDemands) {
    for (const int risposta : {int(MsgBox::No), int(MsgBox::Yes)}) {
        SCOPED_TRACE(risposta == MsgBox::Yes ? "Yes" : "No");
        // Zone 1 known 30000 W with a volume left from earlier editing; zone 3 simplified 50000 W.
        Lavoro l({{1, 300.0, QVariant(), 30000.0}, {1}, {4, 100.0, QVariant(), 50000.0}});
        l.apri(1, 0);
        // A typed height: zone 2 is 40 m2 x 10 m.
        l.form.cmbAltezzaZona->setEditText(QStringLiteral("10"));
        l.form.cmbAltezzaZona_LostFocus();
        l.form.OptCalcOption_Click(1);
        l.form.txtFabbisognoTotale->setText(QStringLiteral("200000"));
        l.ui->answer(risposta);
        l.form.txtFabbisognoTotale_LostFocus();
        ASSERT_EQ(l.ui->boxes().size(), 1u);
        EXPECT_EQ(l.ui->boxes()[0].text, Testo(912).arg(QStringLiteral("1, 3")));
        EXPECT_EQ(l.ui->boxes()[0].buttons, MsgBox::YesNo);
        EXPECT_EQ(l.ui->boxes()[0].defaultButton, 2) << "No is the default";
        if (risposta == MsgBox::No) {
            EXPECT_EQ(l.numero(l.ids[0], "Fabbisogno"), 30000);
            EXPECT_EQ(l.numero(l.ids[2], "Fabbisogno"), 50000);
            EXPECT_EQ(l.tipo(0), 1);
            EXPECT_EQ(l.tipo(2), 4);
            EXPECT_EQ(l.form.txtFabbisognoTotale->text(), "0") << "the total stays";
            l.ui->answer(MsgBox::No); // asked again as the form is left
            l.chiudi();
            EXPECT_EQ(l.form.FabbisognoLocale(), 0);
            EXPECT_EQ(l.numero(l.ids[0], "Fabbisogno"), 30000);
            continue;
        }
        // 300 + 400 + 100 m3.
        EXPECT_DOUBLE_EQ(l.numero(l.ids[0], "Fabbisogno"), 75000);
        EXPECT_DOUBLE_EQ(l.numero(l.ids[1], "Fabbisogno"), 100000);
        EXPECT_DOUBLE_EQ(l.numero(l.ids[2], "Fabbisogno"), 25000);
        for (int k : {0, 1, 2}) {
            EXPECT_EQ(l.tipo(k), 2) << k;
        }
        l.indietro();
        EXPECT_EQ(l.opzione(), 1) << "zone 1 shows the split";
        l.chiudi();
        EXPECT_EQ(l.ui->boxes().size(), 1u);
    }
}

TEST(ZoneFormSplit, ZoneOneLeavingTheSplitResetsTheOthers) {
    Lavoro l({{2}, {2, 300.0, QVariant(), 15000.0}, {3, QVariant(), 10.0, 800.0}, {4, 9.0, QVariant(), 5.0}});
    l.apri(0);
    // Straight between the splits: nothing is reset.
    l.form.OptCalcOption_Click(2);
    EXPECT_EQ(l.tipo(1), 2);
    l.form.OptCalcOption_Click(0);
    EXPECT_EQ(l.tipo(0), 1);
    for (int k : {1, 2}) {
        EXPECT_EQ(l.tipo(k), 1) << k;
        EXPECT_EQ(l.numero(l.ids[k], "VolumeZonaCB"), 0) << k;
        EXPECT_EQ(l.numero(l.ids[k], "PercentualeCC"), 0) << k;
    }
    EXPECT_EQ(l.numero(l.ids[1], "Fabbisogno"), 15000);
    EXPECT_EQ(l.numero(l.ids[2], "Fabbisogno"), 800);
    EXPECT_EQ(l.tipo(3), 4);
    EXPECT_EQ(l.numero(l.ids[3], "VolumeZonaCB"), 9);
    l.chiudi();
}

TEST(ZoneFormSplit, LoadingNeverEndsASplit) {
    // Zone 1 loads on a known value while zone 2 is in the volume split.
    Lavoro l({{1}, {2, 300.0}, {2, 100.0}});
    l.apri(0);
    EXPECT_EQ(l.tipo(1), 2);
    EXPECT_EQ(l.numero(l.ids[1], "VolumeZonaCB"), 300);
    l.avanti(); // zone 2 is forced into the split, zone 1 keeps its method
    EXPECT_EQ(l.opzione(), 1);
    EXPECT_EQ(l.tipo(0), 1);
    l.chiudi();
}

TEST(ZoneFormSplit, PercentageProposalAndShare) {
    Lavoro l({{1}, {3, QVariant(), 30.0}, {3, QVariant(), 50.0}});
    l.apri(0, 10000);
    EXPECT_EQ(l.form.lblSommaPercentuali->text(), "80");
    l.form.OptCalcOption_Click(2);
    EXPECT_EQ(l.form.txtPercentuale->text(), "20");
    EXPECT_EQ(l.tipo(0), 3);
    // Sums are those of load time.
    EXPECT_EQ(l.form.lblSommaPercentuali->text(), "80");
    const double prima = l.numero(l.ids[0], "Fabbisogno");
    for (const char* p : {"0.4", "0,5"}) {
        l.form.txtPercentuale->setText(QString::fromLatin1(p));
        l.form.txtPercentuale_LostFocus();
        EXPECT_EQ(l.numero(l.ids[0], "Fabbisogno"), prima) << p;
    }
    l.form.txtPercentuale->setText(QStringLiteral("0,6"));
    l.form.txtPercentuale_LostFocus();
    EXPECT_DOUBLE_EQ(l.numero(l.ids[0], "Fabbisogno"), 60);
    EXPECT_EQ(l.numero(l.ids[0], "PercentualeCC"), 0.6);
    EXPECT_DOUBLE_EQ(l.griglia(0, "Fabbisogno").toDouble(), 60);
    EXPECT_EQ(l.form.lblFabbisognoZona->text(), "60");
    // A new total through the percentage frame.
    l.form.txtFabbisognoTotale1->setText(QStringLiteral("20000"));
    l.form.txtFabbisognoTotale1_LostFocus();
    EXPECT_DOUBLE_EQ(l.numero(l.ids[0], "Fabbisogno"), 120);
    EXPECT_EQ(l.form.txtFabbisognoTotale->text(), "20000");
    l.chiudi();
}

TEST(ZoneFormSplit, AZoneWithAPercentageGetsNoProposal) {
    const struct {
        QList<Zona> zone;
        const char* proposta;
    } cases[] = {
        {{{1, QVariant(), 15.0}, {3, QVariant(), 30.0}}, "15"}, // a non-zero box
        {{{1}, {3, QVariant(), 120.0}}, "0"},                   // others above 100
        {{{1}, {1}}, "100"},                                    // nobody else in the split
    };
    for (const auto& c : cases) {
        Lavoro l(c.zone);
        l.apri(0);
        l.form.OptCalcOption_Click(2);
        EXPECT_EQ(l.form.txtPercentuale->text(), QString::fromLatin1(c.proposta));
        l.chiudi();
    }
}

TEST(ZoneFormTotals, TheTotalComesBackAsTheShownFrameLeftIt) {
    // method of zone 1 (of two), total handed in -> FabbisognoLocale after Esci
    const struct {
        int tipo;
        double totale;
        double ritorno;
    } cases[] = {
        {1, 12345.6, 12345.6}, // known value: as handed in
        {4, 12345.6, 12345.6}, // simplified: as handed in
        {2, 12345.6, 12346},   // a split shown: the box, in whole watts
        {3, 12345.4, 12345},
    };
    for (const auto& c : cases) {
        Lavoro l({{c.tipo, 100.0, 50.0}, {1}});
        l.apri(0, c.totale);
        l.form.tlbOpzioni_BtnClick(0, QString());
        EXPECT_FALSE(l.form.isVisible());
        EXPECT_EQ(l.form.FabbisognoLocale(), c.ritorno) << c.tipo;
    }
}

TEST(ZoneFormNavigation, PreviousAndNextWalkTheCallersRowsAndTheGridFollows) {
    Lavoro l({{1}, {1}, {1}});
    l.apri(1);
    l.form.txtDescrizioneZona->setText(QStringLiteral("Due"));
    l.avanti();
    EXPECT_EQ(l.form.lblNumeroZona->text(), "3");
    EXPECT_EQ(l.form.idZona(), l.ids[2]);
    EXPECT_EQ(l.selezione.currentIndex().row(), 2);
    EXPECT_EQ(l.job.campo(l.ids[1], "Descrizione").toString(), "Due"); // committed on leaving
    EXPECT_EQ(l.griglia(1, "Descrizione").toString(), "Due");
    // Next on the last zone: the form keeps its zone and stores the typed height's volumes; both
    // buttons end enabled.
    l.form.cmbAltezzaZona->setCurrentText(QStringLiteral("8"));
    l.avanti();
    EXPECT_EQ(l.form.idZona(), l.ids[2]);
    EXPECT_EQ(l.numero(l.ids[2], "VolumeZona"), 480);
    EXPECT_EQ(l.numero(l.ids[2], "VolumeZonaCB"), 480);
    EXPECT_EQ(l.selezione.currentIndex().row(), 2);
    EXPECT_TRUE(l.form.tlbOpzioni->BottoneAbilitato(1));
    EXPECT_TRUE(l.form.tlbOpzioni->BottoneAbilitato(2));
    l.indietro();
    l.indietro();
    EXPECT_EQ(l.form.lblNumeroZona->text(), "1");
    EXPECT_EQ(l.selezione.currentIndex().row(), 0);
    l.indietro(); // the first zone stays
    EXPECT_EQ(l.form.idZona(), l.ids[0]);
    EXPECT_TRUE(l.form.tlbOpzioni->BottoneAbilitato(1));
    // Copy, cancelled: nothing changes.
    conDialogoCopia(
        l.form, [&] { l.form.tlbOpzioni_BtnClick(3, QString()); },
        [](mCopiaVentilaro& d) { d.cmdAnnulla_Click(); });
    EXPECT_EQ(l.form.idZona(), l.ids[0]);
    l.chiudi();
}

TEST(ZoneFormFailures, AFailureIsShownAndTheFormStaysOpen) {
    Lavoro l({{1}, {1}});
    l.apri(0);
    l.job.db->exec(QStringLiteral("CREATE TRIGGER blocca BEFORE UPDATE OF TipoDiCalcolo ON DatiZone "
                                  "BEGIN SELECT RAISE(ABORT, 'zona bloccata'); END"));
    l.ui->answer(MsgBox::Ok);
    l.form.OptCalcOption_Click(3);
    ASSERT_EQ(l.ui->boxes().size(), 1u);
    EXPECT_TRUE(l.ui->boxes()[0].title.contains(QStringLiteral("30003")));
    EXPECT_TRUE(l.ui->boxes()[0].text.contains(QStringLiteral("zona bloccata")));
    EXPECT_TRUE(l.form.isVisible());
    EXPECT_EQ(l.tipo(0), 1);
    l.job.db->exec(QStringLiteral("DROP TRIGGER blocca"));
    l.chiudi();
}
