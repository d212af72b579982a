/*
 * Turns a DXF file into plain structs that a test can compare field by field. `leggi` passes a
 * reader to dxflib, which calls the add methods as it parses; each entity is started by `nuova`,
 * filled in and stored by `aggiungi`. Two pieces of state steer this: `blocco_` chooses between
 * the model space and the open user block, and `poligono_` tells whether vertices belong to the
 * last stored polyline.
 */
#pragma once

#include <QString>
#include <dl_creationadapter.h>
#include <dl_dxf.h>
#include <map>
#include <string>
#include <vector>

// A DXF file as another program reads it, through dxflib's callbacks alone (not the program's own
// import): what the export tests check the file against.
struct DxfLetto {
    // One struct serves all kinds of entity. Fields that a kind does not use keep their defaults,
    // so a radius of 0 on a LINE means nothing.
    struct Entita {
        std::string tipo; // LINE, CIRCLE, POINT, POLYLINE, TEXT, INSERT
        std::string layer;
        int colore = 256;
        std::vector<double> punti; // x, y pairs: line ends, centre, point, vertices, text or insert point
        double raggio = 0;
        double altezza = 0;   // text
        double rotazione = 0; // text and insert, as the file holds it
        double scalaX = 1, scalaY = 1;
        int allineamento = 0; // text's horizontal justification (1 centred)
        bool chiusa = false;  // polyline
        std::string testo;
        std::string blocco;
        std::string stile;
    };
    struct Layer {
        int colore = 7;
        std::string tipoLinea;
    };
    // The map sorts by name and keeps one entry per name; `ordineLayer` holds the names in file
    // order, repeats included.
    std::map<std::string, Layer> layer;
    std::vector<std::string> ordineLayer;
    std::vector<std::string> stili;
    std::vector<std::string> ordineBlocchi;
    std::map<std::string, std::vector<Entita>> blocchi; // user blocks and their members
    std::vector<Entita> entita;                         // the model space

    // Searches the model space only, not block members. The pointers lead into `entita`, so the
    // DxfLetto must be kept in a variable for as long as they are used, and `entita` left
    // unchanged.
    std::vector<const Entita*> di(const std::string& tipo) const {
        std::vector<const Entita*> out;
        for (const Entita& e : entita) {
            if (e.tipo == tipo) {
                out.push_back(&e);
            }
        }
        return out;
    }
};

class LettoreDxfTest : public DL_CreationAdapter {
public:
    // When reading fails the result holds whatever was collected up to then, possibly nothing, so
    // a test that expects a good file should look at `riuscito`.
    static DxfLetto leggi(const QString& path, bool* riuscito = nullptr) {
        LettoreDxfTest lettore;
        DL_Dxf dxf;
        const bool ok = dxf.in(path.toStdString(), &lettore);
        if (riuscito) {
            *riuscito = ok;
        }
        return lettore.letto_;
    }

    void addLayer(const DL_LayerData& d) override {
        // DL_LayerData does not carry colour and line type; dxflib passes them through the
        // inherited `attributes`, set before this call.
        letto_.layer[d.name] = {attributes.getColor(), attributes.getLinetype()};
        letto_.ordineLayer.push_back(d.name);
    }
    void addTextStyle(const DL_StyleData& d) override { letto_.stili.push_back(d.name); }
    void addBlock(const DL_BlockData& d) override {
        // Model and paper space come as blocks too: their members are the drawing's entities.
        const bool spazio = !d.name.empty() && d.name[0] == '*';
        // An empty name stands for the model space: "*Model_Space" leaves `blocco_` empty and its
        // members go to `entita`, while "PILASTRO" sends them to `blocchi`.
        blocco_ = spazio ? std::string() : d.name;
        if (!spazio) {
            letto_.ordineBlocchi.push_back(d.name);
            // The lookup alone creates the entry, so a block without members is still listed.
            letto_.blocchi[d.name];
        }
    }
    void endBlock() override { blocco_.clear(); }
    void addLine(const DL_LineData& d) override {
        auto e = nuova("LINE");
        e.punti = {d.x1, d.y1, d.x2, d.y2};
        aggiungi(std::move(e));
    }
    void addCircle(const DL_CircleData& d) override {
        auto e = nuova("CIRCLE");
        e.punti = {d.cx, d.cy};
        e.raggio = d.radius;
        aggiungi(std::move(e));
    }
    void addPoint(const DL_PointData& d) override {
        auto e = nuova("POINT");
        e.punti = {d.x, d.y};
        aggiungi(std::move(e));
    }
    void addPolyline(const DL_PolylineData& d) override {
        auto e = nuova("POLYLINE");
        // Bit 1 of the flags marks a closed polyline, whatever else is set: 129 is closed, 128 is
        // open.
        e.chiusa = (d.flags & 1) != 0;
        aggiungi(std::move(e));
        // Set only after `nuova`, which clears it, and after the polyline is stored, so that
        // `addVertex` finds it at the back of the list.
        poligono_ = true;
    }
    void addVertex(const DL_VertexData& d) override {
        if (poligono_) {
            destinazione().back().punti.insert(destinazione().back().punti.end(), {d.x, d.y});
        }
    }
    void endEntity() override { poligono_ = false; }
    void addText(const DL_TextData& d) override {
        auto e = nuova("TEXT");
        // In DXF a text with any justification is placed by its alignment point; only with both
        // values 0 does the insertion point count. A centred text (horizontal 1) therefore takes
        // apx and apy.
        const bool allineato = d.hJustification != 0 || d.vJustification != 0;
        e.punti = {allineato ? d.apx : d.ipx, allineato ? d.apy : d.ipy};
        e.altezza = d.height;
        e.rotazione = d.angle;
        e.allineamento = d.hJustification;
        e.testo = d.text;
        e.stile = d.style;
        aggiungi(std::move(e));
    }
    void addInsert(const DL_InsertData& d) override {
        auto e = nuova("INSERT");
        e.punti = {d.ipx, d.ipy};
        e.scalaX = d.sx;
        e.scalaY = d.sy;
        e.rotazione = d.angle;
        e.blocco = d.name;
        aggiungi(std::move(e));
    }

private:
    DxfLetto::Entita nuova(const char* tipo) {
        // Any new entity ends the open polyline, even if no endEntity came, so later vertices
        // cannot be added to the wrong entity.
        poligono_ = false;
        DxfLetto::Entita e;
        e.tipo = tipo;
        e.layer = attributes.getLayer();
        e.colore = attributes.getColor();
        return e;
    }
    std::vector<DxfLetto::Entita>& destinazione() {
        return blocco_.empty() ? letto_.entita : letto_.blocchi[blocco_];
    }
    void aggiungi(DxfLetto::Entita e) { destinazione().push_back(std::move(e)); }

    DxfLetto letto_;
    std::string blocco_;
    bool poligono_ = false;
};
