// The tender texts: which block each series and position gets, and how the section is written.
#include "ReportFixture.h"
#include "core/modLingua.h"
#include "reports/StampaCapitolato.h"

#include <gtest/gtest.h>

using modCapitolato::BloccoCapitolato;
using modCapitolato::BloccoPerGruppo;
using modLingua::Testo;

namespace {

// The job's stored position texts, in Italian (the job's language unless a case says otherwise).
const QString Parete = QStringLiteral("a parete");
const QString Soffitto = QStringLiteral("a soffitto");

struct Capitolato : ReportJob {
    void gruppo(const QString& serie, const QString& posizione) {
        host.db->exec(QStringLiteral("INSERT INTO DatiVentilari (Serie, Posizione) VALUES (?, ?)"),
                      {serie, posizione});
    }
    rtfreader::Document stampa() {
        return scrivi([](Relazione& r) { StampaCapitolato(r); });
    }
};

} // namespace

TEST(StampaCapitolato, EachGroupGetsTheBlockOfItsCurrentChoice) {
    const std::optional<BloccoCapitolato> nessuno;
    const BloccoCapitolato acciaio{748, 712}, rame{749, 718}, kvo{750, 724}, pz{751, 730}, lmw{752, 736},
        x7{753, 742};
    struct Caso {
        const char* serie;
        QString posizione;
        int parete, soffitto, diffusore;
        std::optional<BloccoCapitolato> atteso;
    } casi[] = {
        // First series: the wall combo for wall units, the ceiling combo for any other position.
        {"Tarvo", Parete, 0, 1, 0, acciaio},
        {"Tarvo", Parete, 1, 0, 0, rame},
        {"Tarvo", Soffitto, 1, 0, 0, acciaio},
        {"Tarvo", Soffitto, 0, 1, 0, rame},
        {"Tarvo", QString(), 0, 1, 0, rame},
        // The ceiling combo on the second series, or nothing selected: no block.
        {"Tarvo", Soffitto, 0, 2, 0, nessuno},
        {"Tarvo", Parete, -1, 0, 0, nessuno},
        // The series is compared exactly.
        {"tarvo", Parete, 0, 0, 2, pz},
        // Second series: the diffuser alone, whatever the position; 0 and 1 give the same block.
        {"Quilmen", Parete, 1, 1, 0, kvo},
        {"Quilmen", Soffitto, 1, 1, 1, kvo},
        {"Quilmen", Soffitto, 0, 0, 3, lmw},
        {"Quilmen", Parete, 0, 0, 4, x7},
        {"Quilmen", Parete, 0, 0, -1, nessuno},
        {"Quilmen", Parete, 0, 0, 5, nessuno},
    };
    for (const Caso& c : casi) {
        EXPECT_EQ(
            BloccoPerGruppo(QString::fromLatin1(c.serie), c.posizione, 0, c.parete, c.soffitto, c.diffusore),
            c.atteso)
            << c.serie << " " << c.posizione.toStdString() << " " << c.parete << c.soffitto << c.diffusore;
    }
}

TEST(StampaCapitolato, APositionIsComparedInTheJobsLanguage) {
    // An English job stores "wall-mounted": its wall units take the wall combo, the Italian text does not.
    EXPECT_EQ(BloccoPerGruppo("Tarvo", QStringLiteral("wall-mounted"), 1000, 1, 0, 0),
              (BloccoCapitolato{749, 718}));
    EXPECT_EQ(BloccoPerGruppo("Tarvo", Parete, 1000, 1, 0, 0), (BloccoCapitolato{748, 712}));
}

TEST(StampaCapitolato, AJobWithoutGroupsWritesNothingNotEvenASection) {
    Capitolato job;
    const rtfreader::Document doc = job.stampa();
    EXPECT_EQ(doc.sections, 0);
    EXPECT_TRUE(doc.headers.isEmpty());
    EXPECT_EQ(doc.bodyText().trimmed(), QString());
}

TEST(StampaCapitolato, WritesASectionWithItsFrameHeadingAndBlocksInSeriesOrder) {
    Capitolato job;
    job.gruppo("Tarvo", Soffitto);
    job.gruppo("Quilmen", Parete);
    job.gruppo("Tarvo", Parete);
    job.gruppo("Tarvo", Parete); // the same series and position again: one group
    job.host.parete = 0;
    job.host.soffitto = 0;
    job.host.diffusore = 3;
    const rtfreader::Document doc = job.stampa();
    EXPECT_EQ(doc.sections, 1);
    ASSERT_EQ(doc.headers.size(), 1);
    EXPECT_TRUE(doc.headers[0].endsWith(QStringLiteral("\t") + Testo(383)));

    ASSERT_EQ(doc.find(Testo(384)).size(), 1u);
    const rtfreader::Paragraph& intestazione = *doc.find(Testo(384))[0];
    EXPECT_TRUE(intestazione.bold());
    EXPECT_EQ(intestazione.alignment, 2);
    EXPECT_EQ(intestazione.runs[0].size, 13);

    // Quilmen before Tarvo; within Tarvo the two positions, each with the same steel block.
    QStringList titoli;
    for (const rtfreader::Paragraph& p : doc.paragraphs) {
        for (const int t : {748, 749, 750, 751, 752, 753}) {
            if (p.text() == Testo(t)) {
                titoli.append(QString::number(t));
                EXPECT_EQ(p.runs[0].size, 14);
                EXPECT_FALSE(p.bold());
            }
        }
    }
    EXPECT_EQ(titoli, QStringList({"752", "748", "748"}));
    // Six paragraphs each, in 12 points, left-aligned; an empty line after each of the first five.
    EXPECT_EQ(doc.find(Testo(714)).size(), 2u); // the steel coil
    EXPECT_EQ(doc.find(Testo(717)).size(), 2u);
    EXPECT_EQ(doc.find(Testo(737)).size(), 1u); // the LMW diffuser
    EXPECT_EQ(doc.find(Testo(741)).size(), 1u);
    const rtfreader::Paragraph& primo = *doc.find(Testo(736))[0];
    EXPECT_EQ(primo.runs[0].size, 12);
    EXPECT_EQ(primo.alignment, 0);
    EXPECT_EQ(doc.find(Testo(741))[0]->spaceAfter, 200);
}

TEST(StampaCapitolato, GroupsWithoutABlockAreLeftOut) {
    Capitolato job;
    job.gruppo("Tarvo", Soffitto);
    job.gruppo("Quilmen", Soffitto);
    job.host.soffitto = 2; // the second series on the ceiling: nothing for a first-series ceiling group
    job.host.diffusore = -1;
    const rtfreader::Document doc = job.stampa();
    // The section and its heading are written, without blocks.
    EXPECT_EQ(doc.sections, 1);
    EXPECT_EQ(doc.find(Testo(384)).size(), 1u);
    for (const int t : {748, 749, 750}) {
        EXPECT_TRUE(doc.find(Testo(t)).empty()) << t;
    }
}
