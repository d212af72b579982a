#pragma once

#include "core/Impostazioni.h"
#include "shell/ComandiLavoro.h"
#include "shell/FinestraProgetto.h"

#include <QCloseEvent>
#include <QFile>
#include <QMdiSubWindow>
#include <QMenu>
#include <QStringList>

// Keeps the program-wide state the shell changes (settings, job operations, the settings file) for
// the life of a test and puts it back afterwards.
class ShellScope {
public:
    ShellScope() : settings_(modGenerale::impostazioni()), commands_(comandiLavoro()) {
        QFile::remove(modGenerale::percorsoFileImpostazioni());
    }
    ~ShellScope() {
        modGenerale::impostazioniModificabili() = settings_;
        comandiLavoro() = commands_;
        QFile::remove(modGenerale::percorsoFileImpostazioni());
    }
    ShellScope(const ShellScope&) = delete;
    ShellScope& operator=(const ShellScope&) = delete;

    // An open-job operation that records the folders it is given.
    void recordOpenedJobs() {
        comandiLavoro().ApriLavoro = [this](const QString& folder) { opened.append(folder); };
    }
    QStringList opened;

private:
    Impostazioni settings_;
    ComandiLavoro commands_;
};

// A project window standing in for the real one: it records what the shell asks of it and can be
// made to refuse closing.
class FakeProject : public QMdiSubWindow, public FinestraProgetto {
public:
    explicit FakeProject(QString path = QStringLiteral("/jobs/A/PrjVentilari.dat")) : path_(std::move(path)) {
        menu_ = new QMenu(QStringLiteral("&Progetto"), this);
        menu_->addAction(QStringLiteral("Disegna"));
    }

    QString NomeFileLavoro() const override { return path_; }
    QList<QMenu*> menuFinestra() const override { return {menu_}; }
    void CambiaLingua() override { calls.append(QStringLiteral("CambiaLingua")); }
    void ConvertiLavoroPerLingua(std::int16_t from, std::int16_t to) override {
        calls.append(QStringLiteral("ConvertiLavoroPerLingua %1 %2").arg(from).arg(to));
    }
    void StampaRelazioni() override { calls.append(QStringLiteral("StampaRelazioni")); }
    void mnSalvaConNome_Click() override { calls.append(QStringLiteral("mnSalvaConNome_Click")); }
    void mnZoomIn_Click() override { calls.append(QStringLiteral("mnZoomIn_Click")); }
    void mnZoomOut_Click() override { calls.append(QStringLiteral("mnZoomOut_Click")); }
    void mnZoomAdatta_Click() override { calls.append(QStringLiteral("mnZoomAdatta_Click")); }
    void mnZoomFinestra_Click() override { calls.append(QStringLiteral("mnZoomFinestra_Click")); }
    void mnZoomPrecedente_Click() override { calls.append(QStringLiteral("mnZoomPrecedente_Click")); }

    QMenu* menu() const { return menu_; }
    QStringList calls;
    bool refuseClose = false;
    int closeRequests = 0;

protected:
    void closeEvent(QCloseEvent* event) override {
        ++closeRequests;
        if (refuseClose) {
            event->ignore();
            return;
        }
        QMdiSubWindow::closeEvent(event);
    }

private:
    QString path_;
    QMenu* menu_ = nullptr;
};
