#pragma once

#include "core/Progress.h"
#include "support/Files.h"

#include <QApplication>
#include <QDirIterator>
#include <QProgressDialog>
#include <QPushButton>
#include <QStringList>
#include <QTimer>
#include <map>
#include <utility>

// A long run the user stops: every run shown meanwhile is timed on a clock that moves a quarter of a
// second at each reading, so its dialog comes up after a few steps, and the user clicks its Cancel as
// soon as it is on screen (given a stage, once the dialog shows that stage's label). The steady clock
// comes back at the end of the scope.
class AvanzamentoAnnullato {
public:
    explicit AvanzamentoAnnullato(QString fase = QString()) : fase_(std::move(fase)) {
        Progress::setDefaultClock([this] { return adesso_ += 250; });
        QObject::connect(&utente_, &QTimer::timeout, [this] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                auto* dialogo = qobject_cast<QProgressDialog*>(w);
                if (dialogo && dialogo->isVisible() && !dialogo->wasCanceled() &&
                    (fase_.isEmpty() || dialogo->labelText() == fase_)) {
                    titolo = dialogo->windowTitle();
                    if (auto* annulla = dialogo->findChild<QPushButton*>()) {
                        annulla->click();
                    }
                }
            }
        });
        utente_.start(0);
    }
    ~AvanzamentoAnnullato() { Progress::setDefaultClock({}); }
    AvanzamentoAnnullato(const AvanzamentoAnnullato&) = delete;
    AvanzamentoAnnullato& operator=(const AvanzamentoAnnullato&) = delete;

    // The caption of the dialog the user stopped; empty when none came up.
    QString titolo;

private:
    QString fase_;
    std::int64_t adesso_ = 0;
    QTimer utente_;
};

// The job as its files hold it, to show that a stopped run left it byte for byte: the job database and
// the plan's drawings. Left out: the working drawing, which holds only the marks of the command under
// way, and a drawing's id counter (header bytes 16-23), which never goes back so that an id given
// during the stopped step is never given again.
inline std::map<QString, QByteArray> lavoroSuDisco(const QString& cartella) {
    std::map<QString, QByteArray> files;
    const QDir radice(cartella);
    QDirIterator it(cartella, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        files[radice.relativeFilePath(path)] = fileBytes(path);
    }
    for (auto it = files.begin(); it != files.end();) {
        if (it->first.startsWith(QLatin1String("DBCAppoggio."), Qt::CaseInsensitive)) {
            it = files.erase(it);
            continue;
        }
        if (it->first.endsWith(QLatin1String(".dbf"), Qt::CaseInsensitive) && it->second.size() >= 24) {
            it->second.replace(16, 8, QByteArray(8, '\0'));
        }
        ++it;
    }
    return files;
}

// The files that differ between two pictures of the job (added, removed or changed), by name.
inline QString fileCambiati(const std::map<QString, QByteArray>& prima,
                            const std::map<QString, QByteArray>& dopo) {
    QStringList cambiati;
    for (const auto& [nome, contenuto] : prima) {
        const auto it = dopo.find(nome);
        if (it == dopo.end() || it->second != contenuto) {
            cambiati << nome;
        }
    }
    for (const auto& [nome, contenuto] : dopo) {
        if (prima.find(nome) == prima.end()) {
            cambiati << nome;
        }
    }
    return cambiati.join(QLatin1Char(' '));
}
