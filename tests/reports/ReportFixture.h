#pragma once

#include "core/JobFiles.h"
#include "core/cRTF.h"
#include "reports/Relazione.h"
#include "support/JobFixture.h"
#include "support/PlainReportHost.h"
#include "support/RtfReader.h"

#include <QDir>
#include <functional>

// A job made from the schema in its own folder, seen through a plain report host.
struct ReportJob : JobFixture {
    PlainReportHost host;
    ReportJob() {
        host.cartella = dir.path() + QLatin1Char('/');
        host.fileLavoro = path;
        host.db = open();
    }

    // A document written by `corpo` into a run of its own, read back.
    rtfreader::Document scrivi(const std::function<void(Relazione&)>& corpo,
                               const QLocale& locale = QLocale::c()) {
        const QString file = dir.filePath(QStringLiteral("prova.rtf"));
        {
            cRTF rtf;
            rtf.AutoOpen = false;
            rtf.OverWrite = true;
            rtf.setFileName(file);
            Relazione relazione(rtf, host, host.db, locale);
            corpo(relazione);
            rtf.CloseRTF();
        }
        return rtfreader::parseFile(file);
    }
};
