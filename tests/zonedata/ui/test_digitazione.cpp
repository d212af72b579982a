// What a user types into the zone and unit-heater forms, as the keys and clicks reach them: the number
// fields and the ways of leaving them, the element names of the simplified demand, the cell still being
// edited when the form is left, and the room height a form may not be left without.
#include "UnitHeaterFormFixture.h"
#include "ZoneFormFixture.h"
#include "core/Rounding.h"
#include "core/modGenerale.h"
#include "core/modLingua.h"
#include "platform/grid/DataCombo.h"
#include "platform/grid/DataGrid.h"
#include "platform/grid/EditableRows.h"
#include "shell/kit/sdBar.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QtTest/QTest>
#include <functional>

using modLingua::Testo;

namespace {

// The ways a user leaves a field.
enum class Uscita { Tab, Invio, Esci, Chiusura, Successiva, Precedente };

const char* nome(Uscita u) {
    switch (u) {
    case Uscita::Tab:
        return "Tab";
    case Uscita::Invio:
        return "Enter";
    case Uscita::Esci:
        return "Esci";
    case Uscita::Chiusura:
        return "close box";
    case Uscita::Successiva:
        return "Successiva";
    case Uscita::Precedente:
        return "Precedente";
    }
    return "";
}

// The box a user types into: a line edit, or the edit line of an editable combo.
QLineEdit* casella(QWidget* campo) {
    if (auto* combo = qobject_cast<QComboBox*>(campo)) {
        return combo->lineEdit();
    }
    return qobject_cast<QLineEdit*>(campo);
}

// Types a text over what a field holds, as the keyboard does.
void digita(QWidget* campo, const QString& testo) {
    QLineEdit* box = casella(campo);
    ASSERT_NE(box, nullptr);
    box->selectAll();
    if (testo.isEmpty()) {
        QTest::keyClick(box, Qt::Key_Delete);
    } else {
        QTest::keyClicks(box, testo);
    }
}

// Leaves a field in one of the ways a user can: the focus going on with Tab, Enter, or a command of
// the side bar, or the form's close box.
void esci(QDialog& form, sdBar& barra, QWidget* campo, Uscita u) {
    switch (u) {
    case Uscita::Tab: {
        QFocusEvent fuori(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(campo, &fuori);
        break;
    }
    case Uscita::Invio:
        QTest::keyClick(casella(campo), Qt::Key_Return);
        break;
    case Uscita::Esci:
        emit barra.BtnClick(0, QString());
        break;
    case Uscita::Chiusura:
        form.close();
        break;
    case Uscita::Successiva:
        emit barra.BtnClick(2, QString());
        break;
    case Uscita::Precedente:
        emit barra.BtnClick(1, QString());
        break;
    }
    QApplication::processEvents();
}

// The refusal a number field gives: the field's caption, then the range.
void rifiutato(const std::vector<MessageBoxRequest>& boxes, int didascalia, const char* minimo,
               const char* massimo) {
    ASSERT_EQ(boxes.size(), 1u);
    QString campo = Testo(didascalia).trimmed();
    campo.chop(campo.endsWith(QLatin1Char(':')) ? 1 : 0);
    // The room height has a message of its own that names it.
    const QString nome = didascalia == 108 ? Testo(142) : campo.trimmed();
    EXPECT_TRUE(boxes[0].text.contains(nome)) << boxes[0].text.toStdString();
    EXPECT_TRUE(boxes[0].text.contains(Testo(896).arg(QLatin1String(minimo), QLatin1String(massimo))))
        << boxes[0].text.toStdString();
    EXPECT_EQ(boxes[0].icon, MsgBox::Exclamation);
}

// Types a text into a drop-down cell of the element grid and ends it with Enter, as the keyboard does.
void digitaVoce(grid::DataGrid& g, const QModelIndex& cella, const QString& testo) {
    g.setCurrentIndex(cella);
    g.edit(cella);
    auto* combo = qobject_cast<QComboBox*>(g.indexWidget(cella));
    ASSERT_NE(combo, nullptr) << "a drop-down cell";
    combo->lineEdit()->selectAll();
    QTest::keyClicks(combo, testo);
    EXPECT_EQ(combo->currentText(), testo) << "completion adds nothing";
    QTest::keyClick(combo, Qt::Key_Return);
    QApplication::processEvents();
}

// Types a text into a plain cell of the element grid and ends it with Enter.
void digitaCella(grid::DataGrid& g, const QModelIndex& cella, const QString& testo) {
    g.setCurrentIndex(cella);
    g.edit(cella);
    QWidget* box = g.indexWidget(cella);
    ASSERT_NE(box, nullptr);
    QTest::keyClicks(box, testo);
    QTest::keyClick(box, Qt::Key_Return);
}

// The zone form on a zone with one element row (its values after the zone's ID, as SQL).
struct UnElemento : ZoneForm {
    qint64 id = 0;

    explicit UnElemento(const char* valori) {
        id = job.zona(1, 4, QVariant(), QVariant(), 1000.0, 100, 6);
        job.db->exec(
            QStringLiteral("INSERT INTO ZoneCalcSemplificato VALUES (?, %1)").arg(QLatin1String(valori)),
            {id});
        apri(0);
    }
    grid::DataGrid& griglia() { return *form.grdCalcoloSemplificato; }
    QModelIndex cella(int riga, const char* campo) {
        grid::EditableRows& righe = *form.dbCalcSemplificato();
        return righe.index(riga, righe.fieldIndex(QString::fromLatin1(campo)));
    }
    // A field of the zone's stored element row of that description.
    QVariant elemento(const char* struttura, const char* campo) {
        return job.db->scalar(
            QStringLiteral("SELECT \"%1\" FROM ZoneCalcSemplificato WHERE IDZona = ? AND Struttura = ?")
                .arg(QLatin1String(campo)),
            {id, QString::fromUtf8(struttura)});
    }
};

} // namespace

// A typed text reaches the row only when it is a number in the field's range; anything else is
// refused with the field and its range, the stored value shows again and nothing is written, however
// the field is left.
TEST(ZoneFormTyping, NumberFieldsStoreOnlyNumbersInTheirRange) {
    struct Caso {
        const char* campo;
        const char* testo;
        Uscita uscita;
        QVariant memorizzato; // what the row holds afterwards
        int didascalia;       // 0: accepted, no message
        const char* minimo;
        const char* massimo;
    };
    const std::vector<Caso> casi = {
        {"Temperatura", "abc", Uscita::Tab, 18.0, 109, "-30", "50"},
        {"Temperatura", "", Uscita::Invio, 18.0, 109, "-30", "50"},
        {"Temperatura", "99", Uscita::Esci, 18.0, 109, "-30", "50"},
        {"Temperatura", "20,5", Uscita::Esci, 20.5, 0, "", ""},
        {"Altezza Locale", "1e9", Uscita::Tab, 6.0, 108, "3", "50"},
        {"Altezza Locale", "12", Uscita::Successiva, 12.0, 0, "", ""},
        {"SPiantaZonaCS", "xyz", Uscita::Successiva, 100.0, 121, "0", "1000000"},
        {"SPiantaZonaCS", "", Uscita::Chiusura, QVariant(), 0, "", ""},
        {"RicambiZonaCS", "due", Uscita::Chiusura, 1.5, 123, "0", "50"},
        {"RicambiZonaCS", "2", Uscita::Invio, 2.0, 0, "", ""},
        {"DTZonaCS", "-1", Uscita::Precedente, 20.0, 124, "0", "100"},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(std::string(c.campo) + " '" + c.testo + "' " + nome(c.uscita));
        ZoneForm z;
        z.job.zona(1, 1, QVariant(), QVariant(), 1000.0, 100, 6);
        const qint64 id = z.job.zona(2, 4, QVariant(), QVariant(), 1000.0, 100, 6);
        z.job.zona(3, 1, QVariant(), QVariant(), 1000.0, 100, 6);
        z.job.db->exec(QStringLiteral("UPDATE DatiZone SET Temperatura = 18, SPiantaZonaCS = 100, "
                                      "AltezzaZonaCS = 6, RicambiZonaCS = 1.5, DTZonaCS = 20"));
        z.apri(1);
        const QString campo = QString::fromLatin1(c.campo);
        QWidget* controllo = campo == "Temperatura" ? static_cast<QWidget*>(z.form.cmbTemperaturaAmbiente)
                             : campo == "Altezza Locale" ? static_cast<QWidget*>(z.form.cmbAltezzaZona)
                             : campo == "SPiantaZonaCS"  ? static_cast<QWidget*>(z.form.txtSPianta)
                             : campo == "RicambiZonaCS"  ? static_cast<QWidget*>(z.form.cmbRicambi)
                                                         : static_cast<QWidget*>(z.form.txtDT);
        if (c.didascalia != 0) {
            z.ui->answer(MsgBox::Ok);
        }
        digita(controllo, QString::fromLatin1(c.testo));
        esci(z.form, *z.form.tlbOpzioni, controllo, c.uscita);
        if (z.form.isVisible() && c.didascalia != 0) {
            EXPECT_EQ(modGenerale::ValoreNumerico(casella(controllo)->text()), c.memorizzato.toDouble())
                << "the stored value shows again";
        }
        z.chiudi();
        const QVariant stored = z.job.campo(id, campo);
        if (c.memorizzato.isNull()) {
            EXPECT_TRUE(stored.isNull()) << stored.toString().toStdString();
        } else {
            EXPECT_DOUBLE_EQ(stored.toDouble(), c.memorizzato.toDouble());
            EXPECT_FALSE(stored.isNull());
        }
        if (c.didascalia != 0) {
            rifiutato(z.ui->boxes(), c.didascalia, c.minimo, c.massimo);
        } else {
            EXPECT_TRUE(z.ui->boxes().empty());
        }
    }
}

TEST(UnitHeaterFormTyping, NumberFieldsStoreOnlyNumbersInTheirRange) {
    struct Caso {
        const char* campo;
        const char* testo;
        Uscita uscita;
        double memorizzato; // -1: the value stored before
        int didascalia;
        const char* minimo;
        const char* massimo;
    };
    const std::vector<Caso> casi = {
        {"PolaritaMotore", "abc", Uscita::Invio, -1, 37, "2", "12"},
        {"PolaritaMotore", "sei", Uscita::Esci, -1, 37, "2", "12"},
        {"NumeroRicircoli", "x", Uscita::Tab, -1, 40, "0", "50"},
        {"NumeroRicircoli", "-2", Uscita::Successiva, -1, 40, "0", "50"},
        {"AltezzaPosa", "1e9", Uscita::Tab, -1, 34, "1", "40"},
        {"AltezzaPosa", "4,5", Uscita::Tab, 4.5, 0, "", ""},
        {"NumeroVentilari", "1e9", Uscita::Esci, -1, 48, "1", "32767"},
        {"NumeroVentilari", "40000", Uscita::Successiva, -1, 48, "1", "32767"},
        {"NumeroVentilari", "-1", Uscita::Chiusura, -1, 48, "1", "32767"},
        {"NumeroVentilari", "4", Uscita::Invio, 4, 0, "", ""},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(std::string(c.campo) + " '" + c.testo + "' " + nome(c.uscita));
        UnitHeaterForm f(1);
        const qint64 id = f.gruppo(1, {{QStringLiteral("NumeroRicircoli"), 1.5},
                                       {QStringLiteral("NumeroVentilari"), 3},
                                       {QStringLiteral("TipoCalcolo"), 1}});
        f.gruppo(2);
        f.apri();
        const QString campo = QString::fromLatin1(c.campo);
        QWidget* controllo = campo == "PolaritaMotore"    ? static_cast<QWidget*>(f.form().cmbPolMotore)
                             : campo == "NumeroRicircoli" ? static_cast<QWidget*>(f.form().cmbRicircoli)
                             : campo == "AltezzaPosa"     ? static_cast<QWidget*>(f.form().cmbAltezzaPosa)
                                                          : static_cast<QWidget*>(f.form().txtNVentilari);
        ASSERT_TRUE(controllo->isVisibleTo(&f.form()));
        if (c.didascalia != 0) {
            f.ui->answer(MsgBox::Ok);
        }
        const double prima = f.campo(id, campo).toDouble();
        f.form().impostaCalcolato(true);
        digita(controllo, QString::fromLatin1(c.testo));
        // A changed input asks for a recalculation when the form is closed: the answer closes it.
        f.ui->answer(MsgBox::Yes);
        esci(f.form(), *f.form().tlbOpzioni, controllo, c.uscita);
        if (f.form().isVisible()) {
            f.chiudi();
        }
        EXPECT_DOUBLE_EQ(f.campo(id, campo).toDouble(), c.memorizzato < 0 ? prima : c.memorizzato);
        std::vector<MessageBoxRequest> rifiuti;
        for (const MessageBoxRequest& b : f.ui->boxes()) {
            if (b.buttons == MsgBox::OkOnly) {
                rifiuti.push_back(b);
            }
        }
        if (c.didascalia != 0) {
            rifiutato(rifiuti, c.didascalia, c.minimo, c.massimo);
        } else {
            EXPECT_TRUE(rifiuti.empty());
        }
    }
}

// The zone's known demand is checked as every number field is; the building total of either split
// too, and a refused total splits nothing: every zone keeps the demand it had.
TEST(ZoneFormTyping, TheKnownDemandAndTheBuildingTotalAreChecked) {
    struct Caso {
        const char* campo; // "noto", "volume" (the total of the split by volume), "percentuale"
        const char* testo;
        Uscita uscita;
        double memorizzato; // the zone's demand afterwards
        bool rifiutato;
    };
    const std::vector<Caso> casi = {
        {"noto", "-500", Uscita::Tab, 20000, true},    {"noto", "abc", Uscita::Esci, 20000, true},
        {"noto", "12 W", Uscita::Invio, 20000, true},  {"noto", "1e9", Uscita::Successiva, 20000, true},
        {"noto", "", Uscita::Chiusura, 20000, true},   {"noto", "1500,5", Uscita::Tab, 1500.5, false},
        {"volume", "-5", Uscita::Esci, 20000, true},   {"volume", "abc", Uscita::Tab, 20000, true},
        {"volume", "abc", Uscita::Invio, 20000, true}, {"percentuale", "-5", Uscita::Successiva, 20000, true},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(std::string(c.campo) + " '" + c.testo + "' " + nome(c.uscita));
        const QString campo = QString::fromLatin1(c.campo);
        const int metodo = campo == "noto" ? 1 : campo == "volume" ? 2 : 3;
        ZoneForm z;
        // Both zones of 600 m3 and half the total: a split of the total they had changes nothing.
        const qint64 uno = z.job.zona(1, metodo, 600.0, 50.0, 20000.0, 100, 6);
        const qint64 due = z.job.zona(2, metodo, 600.0, 50.0, 20000.0, 100, 6);
        z.apri(0, 40000);
        QLineEdit* box = campo == "noto"     ? z.form.txtFabbisognoDellaZona
                         : campo == "volume" ? z.form.txtFabbisognoTotale
                                             : z.form.txtFabbisognoTotale1;
        ASSERT_TRUE(box->isVisibleTo(&z.form));
        if (c.rifiutato) {
            z.ui->answer(MsgBox::Ok);
        }
        digita(box, QString::fromLatin1(c.testo));
        esci(z.form, *z.form.tlbOpzioni, box, c.uscita);
        if (c.rifiutato && (c.uscita == Uscita::Tab || c.uscita == Uscita::Invio)) {
            EXPECT_EQ(box->text(), campo == "noto" ? QStringLiteral("20000") : QStringLiteral("40000"))
                << "the stored value shows again";
        }
        z.chiudi();
        EXPECT_DOUBLE_EQ(z.job.campo(uno, QStringLiteral("Fabbisogno")).toDouble(), c.memorizzato);
        EXPECT_DOUBLE_EQ(z.job.campo(due, QStringLiteral("Fabbisogno")).toDouble(), 20000);
        if (c.rifiutato) {
            rifiutato(z.ui->boxes(), campo == "noto" ? 116 : 117, "0", "100000000");
            if (campo != "noto") {
                EXPECT_EQ(z.form.FabbisognoLocale(), 40000) << "the building total stays";
            }
        } else {
            EXPECT_TRUE(z.ui->boxes().empty());
        }
    }
}

// The units of a zone were rated for its temperature and demand: a key typed in either, and a split
// that changes the demand, empties their results; the units of a zone whose demand stays keep theirs.
TEST(ZoneFormTyping, ATemperatureOrDemandChangeEmptiesTheZonesUnitResults) {
    struct Caso {
        const char* caso;
        std::function<void(ZoneForm&)> cambia;
        bool altraSvuotata; // the other zone's group too
    };
    const std::vector<Caso> casi = {
        {"a temperature key",
         [](ZoneForm& z) {
             QTest::keyClicks(z.form.cmbTemperaturaAmbiente->lineEdit(), QStringLiteral("1"));
         },
         false},
        {"a temperature picked", [](ZoneForm& z) { emit z.form.cmbTemperaturaAmbiente->activated(0); },
         false},
        {"a demand key",
         [](ZoneForm& z) { QTest::keyClicks(z.form.txtFabbisognoDellaZona, QStringLiteral("5")); }, false},
        {"a split by volume",
         [](ZoneForm& z) {
             z.form.OptCalcOption_Click(1);
             z.form.txtFabbisognoTotale->setText(QStringLiteral("30000"));
             z.ui->answer(MsgBox::Yes); // zone 2's known demand is replaced
             z.form.txtFabbisognoTotale_LostFocus();
         },
         true},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.caso);
        ZoneForm z;
        const qint64 uno = z.job.zona(1, 1, 600.0, QVariant(), 20000.0, 100, 6);
        const qint64 due = z.job.zona(2, 1, 600.0, QVariant(), 10000.0, 100, 6);
        QList<qint64> gruppi;
        for (qint64 zona : {uno, due}) {
            gruppi << z.job.db->insert(
                QStringLiteral(
                    "INSERT INTO DatiVentilari (id_zona, ResaTotale, ResaVtl) VALUES (?, 24000, 6000)"),
                {zona});
        }
        z.apri(0, 20000);
        c.cambia(z);
        const auto resa = [&](qint64 gruppo) {
            return z.job.db->scalar(QStringLiteral("SELECT ResaTotale FROM DatiVentilari WHERE ID = ?"),
                                    {gruppo});
        };
        EXPECT_TRUE(resa(gruppi[0]).isNull());
        EXPECT_EQ(resa(gruppi[1]).isNull(), c.altraSvuotata);
        z.ui->answer(MsgBox::Ok); // a half-typed value may be refused on closing
        z.chiudi();
    }
}

// Names of the simplified demand typed in the cell as listed, in another letter case, or as a prefix
// of a longer entry: an equal text is that entry, with its values; any other is refused.
TEST(ZoneFormTyping, TypedElementNamesAreTheEntryTheyName) {
    struct Caso {
        const char* campo;
        const char* testo;
        const char* memorizzato; // empty: refused, the cell keeps its value
        double valore;           // the transmittance, or the exposure's factor in the row's demand
    };
    const std::vector<Caso> casi = {
        {"Struttura", "Pavimento su terreno", "Pavimento su terreno", 0.5},
        {"Struttura", "pavimento su terreno", "Pavimento su terreno", 0.5},
        {"Struttura", " PAVIMENTO SU TERRENO ", "Pavimento su terreno", 0.5},
        {"Struttura", "Pavimento", "", 0},
        {"CoefEsposizione", "Sud", "Sud", 1.0},
        {"CoefEsposizione", "sud-est", "Sud-Est", 1.05},
        {"CoefEsposizione", "Levante", "", 0},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(std::string(c.campo) + " '" + c.testo + "'");
        ZoneForm z;
        const qint64 id = z.job.zona(1, 4, QVariant(), QVariant(), 1000.0, 100, 6);
        z.job.db->exec(QStringLiteral("INSERT INTO ZoneCalcSemplificato VALUES (?, 'Parete esterna', 2, "
                                      "'Nord', 100, 20, 4000)"),
                       {id});
        z.apri(0);
        grid::DataGrid& g = *z.form.grdCalcoloSemplificato;
        grid::EditableRows& righe = *z.form.dbCalcSemplificato();
        ASSERT_EQ(g.righe(), 1);
        const QModelIndex cella = righe.index(0, righe.fieldIndex(QString::fromLatin1(c.campo)));
        const bool rifiuto = QLatin1String(c.memorizzato).isEmpty();
        if (rifiuto) {
            z.ui->answer(MsgBox::Ok);
        }
        digitaVoce(g, cella, QString::fromLatin1(c.testo));
        g.aggiornaRiga();
        const auto elemento = [&](const char* nome) {
            return z.job.db->scalar(QStringLiteral("SELECT \"%1\" FROM ZoneCalcSemplificato WHERE IDZona = ?")
                                        .arg(QLatin1String(nome)),
                                    {id});
        };
        if (rifiuto) {
            ASSERT_EQ(z.ui->boxes().size(), 1u);
            EXPECT_TRUE(
                z.ui->boxes()[0].text.startsWith(Testo(QLatin1String(c.campo) == "Struttura" ? 126 : 129)));
            EXPECT_TRUE(z.ui->boxes()[0].text.contains(Testo(895)));
            EXPECT_EQ(elemento(c.campo).toString(), QLatin1String(c.campo) == "Struttura"
                                                        ? QStringLiteral("Parete esterna")
                                                        : QStringLiteral("Nord"));
        } else {
            EXPECT_TRUE(z.ui->boxes().empty());
            EXPECT_EQ(elemento(c.campo).toString(), QString::fromLatin1(c.memorizzato));
            if (QLatin1String(c.campo) == "Struttura") {
                EXPECT_DOUBLE_EQ(elemento("Trasmittanza").toDouble(), c.valore);
                EXPECT_GT(elemento("Fabbisogno").toDouble(), 0) << "the row counts";
            } else {
                // Transmittance 2, 100 m², 20 K: 4000 W times the exposure's factor.
                EXPECT_DOUBLE_EQ(elemento("Fabbisogno").toDouble(), 4000 * c.valore);
            }
        }
        z.chiudi();
    }
}

// A factor typed in place of an exposure is the row's factor when it lies within the list's (1 to
// 1.2); any other text is refused, naming the column and what it takes, and the row keeps its own.
TEST(ZoneFormTyping, AFactorTypedAsTheExposureIsTakenWithinTheListsFactors) {
    struct Caso {
        const char* testo;
        const char* memorizzato; // empty: refused
        double fabbisogno;       // transmittance 2, 100 m², 20 K: 4000 W times the factor
    };
    const std::vector<Caso> casi = {
        {"1,1", "1.1", 4400}, {" 1.15 ", "1.15", 4600}, {"1", "1", 4000}, {"1.2", "1.2", 4800},
        {"1.25", "", 0},      {"0,9", "", 0},           {"-1.1", "", 0},  {"1,1 W", "", 0},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.testo);
        UnElemento z("'Copertura', 2, 'Nord', 100, 20, 4800");
        const bool rifiuto = QLatin1String(c.memorizzato).isEmpty();
        if (rifiuto) {
            z.ui->answer(MsgBox::Ok);
        }
        digitaVoce(z.griglia(), z.cella(0, "CoefEsposizione"), QString::fromLatin1(c.testo));
        z.griglia().aggiornaRiga();
        if (rifiuto) {
            ASSERT_EQ(z.ui->boxes().size(), 1u);
            const QString testo = z.ui->boxes()[0].text;
            EXPECT_TRUE(testo.startsWith(Testo(129))) << testo.toStdString();
            EXPECT_TRUE(testo.contains(Testo(920).arg(QStringLiteral("1"), QStringLiteral("1.2"))))
                << testo.toStdString();
            EXPECT_EQ(z.elemento("Copertura", "CoefEsposizione").toString(), QStringLiteral("Nord"));
            EXPECT_EQ(z.elemento("Copertura", "Fabbisogno").toDouble(), 4800);
        } else {
            EXPECT_TRUE(z.ui->boxes().empty());
            EXPECT_EQ(z.elemento("Copertura", "CoefEsposizione").toString(),
                      QString::fromLatin1(c.memorizzato));
            EXPECT_EQ(z.elemento("Copertura", "Fabbisogno").toDouble(), c.fabbisogno);
            EXPECT_EQ(z.griglia().testoCella(0, QStringLiteral("Fabbisogno")), formatNumber(c.fabbisogno, 0));
        }
        z.chiudi();
    }
}

// A roof or a floor has no side it faces: a row left without an exposure, or with one that gives no
// factor, has no heat loss, and its heat-loss cell says why until the row gets a factor.
TEST(ZoneFormTyping, AnElementWithoutAHeatLossSaysWhyInItsRow) {
    // An exposure of another list, as a job made elsewhere may hold.
    UnElemento z("'Parete esterna', 2, 'Levante', 10, 20, NULL");
    grid::DataGrid& g = z.griglia();
    EXPECT_EQ(g.testoCella(0, QStringLiteral("Fabbisogno")), Testo(922));

    // A floor typed on the new line, its exposure left empty: written without a heat loss.
    digitaVoce(g, z.cella(1, "Struttura"), QStringLiteral("Pavimento su terreno"));
    digitaCella(g, z.cella(1, "Sup"), QStringLiteral("200"));
    digitaCella(g, z.cella(1, "DT"), QStringLiteral("15"));
    g.setCurrentIndex(z.cella(0, "Struttura")); // leaving the row writes it
    QApplication::processEvents();
    EXPECT_TRUE(z.elemento("Pavimento su terreno", "Fabbisogno").isNull());
    EXPECT_EQ(z.elemento("Pavimento su terreno", "Sup").toDouble(), 200);
    EXPECT_EQ(g.testoCella(1, QStringLiteral("Fabbisogno")), Testo(921));
    EXPECT_EQ(g.notaCella(1, z.cella(1, "Fabbisogno").column()), Testo(921));
    EXPECT_TRUE(g.notaCella(1, z.cella(1, "Sup").column()).isEmpty()) << "a cell with a value";
    EXPECT_TRUE(z.ui->boxes().empty());

    // A factor for each: the notes give way to the heat losses.
    digitaVoce(g, z.cella(1, "CoefEsposizione"), QStringLiteral("1"));
    digitaVoce(g, z.cella(0, "CoefEsposizione"), QStringLiteral("Nord")); // writes the floor's row
    g.aggiornaRiga();
    EXPECT_EQ(z.elemento("Pavimento su terreno", "Fabbisogno").toDouble(), 1500); // 1 x 0.5 x 200 x 15
    EXPECT_EQ(z.elemento("Parete esterna", "Fabbisogno").toDouble(), 480);        // 1.2 x 2 x 10 x 20
    EXPECT_EQ(g.testoCella(1, QStringLiteral("Fabbisogno")), QStringLiteral("1500"));
    EXPECT_EQ(g.testoCella(0, QStringLiteral("Fabbisogno")), QStringLiteral("480"));
    z.chiudi();
}

// A cell being edited belongs to the zone shown: every way out of the form writes it first.
TEST(ZoneFormTyping, ACellBeingEditedIsKeptByEveryWayOut) {
    for (Uscita u : {Uscita::Esci, Uscita::Chiusura, Uscita::Precedente, Uscita::Successiva}) {
        SCOPED_TRACE(nome(u));
        ZoneForm z;
        z.job.zona(1, 1, QVariant(), QVariant(), 1000.0, 100, 6);
        const qint64 id = z.job.zona(2, 4, QVariant(), QVariant(), 1000.0, 100, 6);
        z.job.zona(3, 1, QVariant(), QVariant(), 1000.0, 100, 6);
        z.job.db->exec(QStringLiteral("INSERT INTO ZoneCalcSemplificato VALUES (?, 'Parete esterna', 2, "
                                      "'Nord', 240, 20, 9600)"),
                       {id});
        z.apri(1);
        grid::DataGrid& g = *z.form.grdCalcoloSemplificato;
        grid::EditableRows& righe = *z.form.dbCalcSemplificato();
        const QModelIndex cella = righe.index(0, righe.fieldIndex(QStringLiteral("Sup")));
        g.setCurrentIndex(cella);
        g.edit(cella);
        auto* box = qobject_cast<QLineEdit*>(g.indexWidget(cella));
        ASSERT_NE(box, nullptr);
        box->selectAll();
        QTest::keyClicks(box, QStringLiteral("250"));
        esci(z.form, *z.form.tlbOpzioni, box, u);
        EXPECT_DOUBLE_EQ(
            z.job.db->scalar(QStringLiteral("SELECT Sup FROM ZoneCalcSemplificato WHERE IDZona = ?"), {id})
                .toDouble(),
            250);
        EXPECT_TRUE(z.ui->boxes().empty());
        z.chiudi();
    }
}

// The room height is checked when a value is entered, not when its list opens; a zone is never left
// with a height out of range, and no height is stored in place of one nobody typed.
TEST(ZoneFormTyping, TheRoomHeightIsCheckedWhenEnteredAndMustBeGivenToLeave) {
    ZoneForm z;
    const qint64 id = z.job.zona(1, 1, QVariant(), QVariant(), 1000.0, 100, QVariant());
    z.apri(0);
    z.form.cmbAltezzaZona->setFocus();
    z.form.cmbAltezzaZona->showPopup();
    QApplication::processEvents();
    z.form.cmbAltezzaZona->hidePopup();
    QApplication::processEvents();
    EXPECT_TRUE(z.ui->boxes().empty()) << "opening the list checks nothing";

    // Closing with no height asks to correct it; the form stays and nothing is stored.
    z.ui->answer(MsgBox::Ok);
    z.chiudi();
    ASSERT_EQ(z.ui->boxes().size(), 1u);
    EXPECT_TRUE(z.ui->boxes()[0].text.startsWith(Testo(142)));
    EXPECT_TRUE(z.form.isVisible());
    EXPECT_TRUE(z.job.campo(id, QStringLiteral("Altezza Locale")).isNull());

    // A typed height of 2 m is refused on Enter; 7 m is taken and the form closes.
    z.ui->answer(MsgBox::Ok);
    digita(z.form.cmbAltezzaZona, QStringLiteral("2"));
    QTest::keyClick(z.form.cmbAltezzaZona->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(z.ui->boxes().size(), 2u);
    EXPECT_TRUE(z.job.campo(id, QStringLiteral("Altezza Locale")).isNull());
    digita(z.form.cmbAltezzaZona, QStringLiteral("7"));
    z.chiudi();
    EXPECT_EQ(z.ui->boxes().size(), 2u);
    EXPECT_FALSE(z.form.isVisible());
    EXPECT_DOUBLE_EQ(z.job.campo(id, QStringLiteral("Altezza Locale")).toDouble(), 7);
    EXPECT_DOUBLE_EQ(z.job.campo(id, QStringLiteral("VolumeZona")).toDouble(), 700);
}
