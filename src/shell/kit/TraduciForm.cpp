#include "shell/kit/TraduciForm.h"

#include "core/AppError.h"
#include "core/Impostazioni.h"
#include "core/UserInterface.h"
#include "core/modGenerale.h"
#include "core/modLingua.h"

#include <QAbstractButton>
#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <optional>

namespace modLingua {

namespace {

int numeroTesto(const QObject* control) {
    const QVariant v = control->property(ProprietaNumeroTesto);
    return v.isValid() ? v.toInt() : 0;
}

// The text of a number written as digits, or no text when the digits are no number or the table does
// not hold it. Failures of the translation are ignored: the control keeps its text.
std::optional<QString> testoDaCifre(const QString& cifre) {
    bool ok = false;
    const int numero = cifre.trimmed().toInt(&ok);
    if (!ok) {
        return std::nullopt;
    }
    try {
        return Testo(numero);
    } catch (const AppError&) {
        return std::nullopt;
    }
}

std::optional<QString> testoDaNumero(int numero) {
    if (numero == 0) {
        return std::nullopt;
    }
    try {
        return Testo(numero);
    } catch (const AppError&) {
        return std::nullopt;
    }
}

void traduciTabBar(QTabBar* tabs) {
    for (int i = 0; i < tabs->count(); ++i) {
        const QString tag = tabs->tabData(i).toString();
        if (modGenerale::ValoreNumerico(tag) > 0) {
            if (const auto text = testoDaCifre(tag)) {
                tabs->setTabText(i, *text);
            }
        }
    }
}

void traduciControllo(QObject* control) {
    if (auto* toolbar = qobject_cast<QToolBar*>(control)) {
        for (QAction* action : toolbar->actions()) {
            const QString cifre = action->property(ProprietaDescrizione).toString();
            if (const auto text = testoDaCifre(cifre)) {
                action->setToolTip(*text);
            }
        }
        return;
    }
    if (auto* tabWidget = qobject_cast<QTabWidget*>(control)) {
        traduciTabBar(tabWidget->tabBar());
        return;
    }
    if (auto* tabs = qobject_cast<QTabBar*>(control)) {
        // A tab bar inside a tab widget is translated through its widget.
        if (!qobject_cast<QTabWidget*>(tabs->parent())) {
            traduciTabBar(tabs);
        }
        return;
    }
    const auto text = testoDaNumero(numeroTesto(control));
    if (!text) {
        return;
    }
    if (auto* label = qobject_cast<QLabel*>(control)) {
        label->setText(*text);
    } else if (auto* frame = qobject_cast<QGroupBox*>(control)) {
        frame->setTitle(*text);
    } else if (qobject_cast<QToolButton*>(control)) {
        // Graphical buttons show a picture; their number is not used.
    } else if (auto* button = qobject_cast<QAbstractButton*>(control)) {
        button->setText(*text);
    } else if (auto* menu = qobject_cast<QMenu*>(control)) {
        menu->setTitle(*text);
    } else if (auto* action = qobject_cast<QAction*>(control)) {
        action->setText(*text);
    } else if (auto* line = qobject_cast<QLineEdit*>(control)) {
        line->setText(ConvertiACapo(*text));
    } else if (auto* plain = qobject_cast<QPlainTextEdit*>(control)) {
        plain->setPlainText(ConvertiACapo(*text));
    } else if (auto* edit = qobject_cast<QTextEdit*>(control)) {
        edit->setPlainText(ConvertiACapo(*text));
    }
}

} // namespace

void impostaNumeroTesto(QObject* control, int numero) {
    control->setProperty(ProprietaNumeroTesto, numero);
}

void impostaDescrizione(QAction* action, const QString& cifre) {
    action->setProperty(ProprietaDescrizione, cifre);
}

void impostaTagScheda(QTabBar* tabs, int index, const QString& cifre) {
    tabs->setTabData(index, cifre);
}

void TraduciControllo(QObject* control) {
    if (control != nullptr) {
        traduciControllo(control);
    }
}

void TraduciForm(QWidget* form) {
    if (form == nullptr) {
        return;
    }
    // In the order the controls were created, as the window's control collection lists them.
    for (QObject* control : form->findChildren<QObject*>()) {
        traduciControllo(control);
    }
}

void MostraGuida(const QString& parolaChiave) {
    Q_UNUSED(parolaChiave);
    const auto& settings = modGenerale::impostazioni();
    const QString path = settings.PercorsoGuida + NomeFileGuida(settings.OffsetLinguaCorrente);
    if (!QFileInfo(path).isFile()) {
        messageBox(Testo(849) + QLatin1Char('\n') + path, Testo(67), MsgBox::OkOnly, MsgBox::Exclamation);
        return;
    }
    QUrl url = QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath());
    url.setFragment(QStringLiteral("sommario"));
    // Once a viewer has started, its own failures are the desktop's to report; with no viewer at all
    // nothing would appear, so the user is told which file could not be opened.
    if (!ui().openUrl(url)) {
        messageBox(Testo(881) + QLatin1Char('\n') + QDir::toNativeSeparators(path), Testo(67), MsgBox::OkOnly,
                   MsgBox::Exclamation);
    }
}

} // namespace modLingua
