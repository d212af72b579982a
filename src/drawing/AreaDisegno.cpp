#include "drawing/AreaDisegno.h"

#include "core/TestiFissi.h"
#include "core/modGenerale.h"
#include "core/modLingua.h"

#include <QDir>

namespace AreaDisegno {

FileDialogRequest RichiestaFileSfondo(bool vettoriale) {
    FileDialogRequest richiesta;
    richiesta.title = modLingua::Testo(vettoriale ? 575 : 573);
    // There is no drive "c:\" here: the search starts in the user's home folder.
    richiesta.directory = QDir::homePath();
    richiesta.filter = vettoriale ? modLingua::Testo(576) + QStringLiteral(";;") + TestiFissi::FiltroDxf
                                  : modLingua::Testo(574);
    richiesta.defaultSuffix = vettoriale ? QStringLiteral("dwg") : QStringLiteral("bmp");
    return richiesta;
}

Lati ControllaLati(const QString& latoX, const QString& latoY, double unita) {
    Lati lati;
    for (const QString& lato : {latoX, latoY}) {
        if (!modGenerale::TestoNumerico(lato) || modGenerale::ValoreNumerico(lato) <= 0) {
            lati.messaggio = 355;
            return lati;
        }
    }
    lati.x = modGenerale::ValoreNumerico(latoX);
    lati.y = modGenerale::ValoreNumerico(latoY);
    // The plan and its grid are drawn for buildings up to a kilometre a side.
    if (lati.x / unita > 1000 || lati.y / unita > 1000) {
        lati.messaggio = 356;
    }
    return lati;
}

} // namespace AreaDisegno
