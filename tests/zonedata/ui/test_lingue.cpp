// What a user reads in the zone form, the unit-heater form, their copy dialog and the simplified
// demand's grid, in each language besides Italian: every caption, title and message is a text of the
// language shown (units and numbers aside), and the copy dialog's captions stand whole.
#include "CopyDialogDriver.h"
#include "UnitHeaterFormFixture.h"
#include "ZoneFormFixture.h"
#include "core/modLingua.h"
#include "platform/grid/DataGrid.h"
#include "platform/grid/EditableRows.h"
#include "support/CaptionCheck.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDir>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QtTest/QTest>
#include <functional>

using modLingua::Testo;

namespace {

// The texts of one language's column of the string table. A text with arguments (%1) stands for
// every text it can give; a caption may be read without the colon that ends it on a form.
class TestiLingua {
public:
    explicit TestiLingua(int lingua) {
        for (int n = 1; n < 1000; ++n) {
            QString t;
            try {
                t = modLingua::TestoInLingua(n, lingua).trimmed();
            } catch (...) {
                continue; // a number the table does not hold
            }
            if (t.isEmpty()) {
                continue;
            }
            for (const QString& riga : t.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
                aggiungi(riga.trimmed());
            }
        }
    }

    bool contiene(const QString& riga) const {
        const QString t = riga.trimmed();
        if (testi_.contains(t)) {
            return true;
        }
        for (const QRegularExpression& r : modelli_) {
            if (r.match(t).hasMatch()) {
                return true;
            }
        }
        return false;
    }

private:
    void aggiungi(const QString& t) {
        if (!t.contains(QLatin1Char('%'))) {
            testi_.insert(t);
            QString senza = t;
            while (senza.endsWith(QLatin1Char(':'))) {
                senza.chop(1);
            }
            testi_.insert(senza.trimmed());
            return;
        }
        QStringList parti = t.split(QRegularExpression(QStringLiteral("%\\d")));
        // A text of arguments and signs alone ("%1: %2") would stand for any text at all.
        if (!parti.join(QString()).contains(QRegularExpression(QStringLiteral("\\p{L}{3}")))) {
            return;
        }
        for (QString& parte : parti) {
            parte = QRegularExpression::escape(parte);
        }
        modelli_ << QRegularExpression(QLatin1Char('^') + parti.join(QStringLiteral(".*")) +
                                       QLatin1Char('$'));
    }

    QSet<QString> testi_;
    QList<QRegularExpression> modelli_;
};

// Units, numbers and signs read alike in every language: a text with no word besides them.
bool senzaParole(QString t) {
    t.remove(QRegularExpression(QStringLiteral("<[^>]*>")));
    for (const char* unita : {"m³/h", "kg/h", "daPa", "dB(A)", "m²", "m³", "°C"}) {
        t.remove(QString::fromUtf8(unita));
    }
    t.remove(QRegularExpression(QStringLiteral("\\b(W|m|h|x)\\b")));
    return !t.contains(QRegularExpression(QStringLiteral("\\p{L}")));
}

// The captions, titles and headings of a shown window that are not the language's: value boxes
// (sunken panels) show data and are left out.
QStringList fuoriLingua(QWidget& finestra, const TestiLingua& lingua) {
    QStringList testi{finestra.windowTitle()};
    for (QWidget* w : finestra.findChildren<QWidget*>()) {
        if (!w->isVisible()) {
            continue;
        }
        if (auto* l = qobject_cast<QLabel*>(w)) {
            if (l->frameShadow() != QFrame::Sunken) {
                testi << l->text();
            }
        } else if (auto* b = qobject_cast<QAbstractButton*>(w)) {
            testi << b->text().remove(QLatin1Char('&'));
        } else if (auto* g = qobject_cast<QGroupBox*>(w)) {
            testi << g->title();
        } else if (auto* griglia = qobject_cast<grid::DataGrid*>(w)) {
            testi << griglia->titoliVisibili();
        }
    }
    QStringList estranei;
    for (const QString& t : testi) {
        for (const QString& riga : t.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            if (!senzaParole(riga) && !lingua.contiene(riga)) {
                estranei << riga;
            }
        }
    }
    return estranei;
}

// The lines of the messages shown that are not the language's.
QStringList messaggiFuoriLingua(const std::vector<MessageBoxRequest>& boxes, const TestiLingua& lingua) {
    QStringList estranei;
    for (const MessageBoxRequest& box : boxes) {
        for (const QString& riga : (box.title + QLatin1Char('\n') + box.text).split(QLatin1Char('\n'))) {
            if (!riga.trimmed().isEmpty() && !senzaParole(riga) && !lingua.contiene(riga)) {
                estranei << riga;
            }
        }
    }
    return estranei;
}

void lascia(QWidget* campo) {
    QFocusEvent fuori(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(campo, &fuori);
}

const int Lingue[] = {1000, 2000, 4000, 9000};

// The copy dialog a form's command opens: its captions the language's and whole; saved as `nome` when
// screenshots are asked for.
void guardaCopia(QWidget& form, const std::function<void()>& comando, const TestiLingua& testi,
                 const QString& nome) {
    conDialogoCopia(form, comando, [&](mCopiaVentilaro& d) {
        EXPECT_EQ(fuoriLingua(d, testi).join(QLatin1Char('|')).toStdString(), "");
        EXPECT_EQ(captionsClipped(d).join(QLatin1Char('|')).toStdString(), "");
        if (const QString cartella = qEnvironmentVariable("VENTILARI_SCREENSHOTS"); !cartella.isEmpty()) {
            QDir().mkpath(cartella);
            d.grab().save(QStringLiteral("%1/%2.png").arg(cartella, nome));
        }
        d.reject();
    });
}

} // namespace

// The zone form in each method, its copy dialog, the element grid with a refused exposure and a row
// without a heat loss, and the refusals of a demand, a building total and a simplified zone without
// elements.
TEST(FormsLanguages, TheZoneFormAndItsMessagesSpeakTheLanguageShown) {
    for (int lingua : Lingue) {
        SCOPED_TRACE(lingua);
        const TestiLingua testi(lingua);
        ZoneForm f;
        modGenerale::impostazioniModificabili().OffsetLinguaCorrente = std::int16_t(lingua);
        f.job.db->exec(QStringLiteral("UPDATE DatiGenerali SET OffsetLingua = ?"), {lingua});
        f.job.zona(1, 1, 100.0, 25.0, 12500.0, 240, 6);
        f.job.zona(2, 1, 300.0, 75.0, 37500.0, 180, 6);
        f.apri(0, 50000);
        EXPECT_EQ(fuoriLingua(f.form, testi).join(QLatin1Char('|')).toStdString(), "");

        // A refused demand and building total.
        for (QLineEdit* campo : {f.form.txtFabbisognoDellaZona, f.form.txtFabbisognoTotale}) {
            if (campo == f.form.txtFabbisognoTotale) {
                f.form.OptCalcOption_Click(1);
                EXPECT_EQ(fuoriLingua(f.form, testi).join(QLatin1Char('|')).toStdString(), "");
            }
            f.ui->answer(MsgBox::Ok);
            campo->setText(QStringLiteral("abc"));
            lascia(campo);
        }
        f.form.OptCalcOption_Click(2);
        EXPECT_EQ(fuoriLingua(f.form, testi).join(QLatin1Char('|')).toStdString(), "");
        // The simplified method on a zone without elements, then a refused exposure.
        f.form.OptCalcOption_Click(0);
        f.ui->answer(MsgBox::Ok);
        f.form.OptCalcOption[3]->click();
        f.ui->answer(MsgBox::Ok);
        grid::EditableRows& righe = *f.form.dbCalcSemplificato();
        f.form.grdCalcoloSemplificato->digitaVoce(
            righe.index(0, righe.fieldIndex(QStringLiteral("CoefEsposizione"))), QStringLiteral("9"));
        EXPECT_EQ(f.ui->boxes().size(), 4u);
        EXPECT_EQ(messaggiFuoriLingua(f.ui->boxes(), testi).join(QLatin1Char('|')).toStdString(), "");

        // The copy dialog of a zone: its captions whole.
        guardaCopia(
            f.form, [&] { f.form.tlbOpzioni_BtnClick(3, QString()); }, testi,
            QStringLiteral("copia-zona-%1").arg(lingua));
        f.chiudi();
    }
}

// The unit-heater form in each calculation mode, its copy dialog, and the refusal of a typed count.
TEST(FormsLanguages, TheUnitHeaterFormAndItsMessagesSpeakTheLanguageShown) {
    for (int lingua : Lingue) {
        SCOPED_TRACE(lingua);
        const TestiLingua testi(lingua);
        UnitHeaterForm f(2);
        modGenerale::impostazioniModificabili().OffsetLinguaCorrente = std::int16_t(lingua);
        f.job.db->exec(QStringLiteral("UPDATE DatiGenerali SET OffsetLingua = ?"), {lingua});
        f.catalogo.modelloTarvo(QStringLiteral("TV 35-2 6P"), QStringLiteral("6P"), 2, 1, 3);
        f.gruppo(1, {{QStringLiteral("Grandezza"), 3},
                     {QStringLiteral("Ranghi"), 2},
                     {QStringLiteral("Posizione"), modLingua::TestoInLingua(104, lingua)}});
        f.gruppo(2);
        f.apri();
        for (int modo : {0, 1, 2, 3}) {
            f.form().optCalcoli[modo]->click();
            EXPECT_EQ(fuoriLingua(f.form(), testi).join(QLatin1Char('|')).toStdString(), "") << modo;
        }
        f.ui->answer(MsgBox::Ok);
        f.form().txtNVentilari->setText(QStringLiteral("0"));
        lascia(f.form().txtNVentilari);
        EXPECT_EQ(f.ui->boxes().size(), 1u);
        EXPECT_EQ(messaggiFuoriLingua(f.ui->boxes(), testi).join(QLatin1Char('|')).toStdString(), "");
        guardaCopia(
            f.form(), [&] { f.form().tlbOpzioni_BtnClick(3); }, testi,
            QStringLiteral("copia-gruppo-%1").arg(lingua));
        f.form().impostaCalcolato(true); // no recalculation asked on closing
        f.chiudi();
    }
}
