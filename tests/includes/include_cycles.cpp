// Fails on any cycle of files under src/ that include each other. A header and its source are one
// unit (a class's .cpp including another's header is that class needing the other), so A.cpp including
// B.h while B.cpp includes A.h is a cycle too. Units that need each other cannot be read, tested or
// moved one without the other: they are one unit, or one of them needs a smaller interface.
//
// Usage: include_cycles SRC_FOLDER. Prints each cycle's files and exits with 1 when there is one.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// A file's unit: its path under the tree without the extension.
std::string unita(const std::string& file) {
    return fs::path(file).replace_extension().generic_string();
}

// The units of the tree, and the other units each includes.
std::map<std::string, std::vector<std::string>> leggiInclusioni(const fs::path& radice) {
    std::set<std::string> files;
    for (const auto& voce : fs::recursive_directory_iterator(radice)) {
        const auto ext = voce.path().extension();
        if (voce.is_regular_file() && (ext == ".h" || ext == ".cpp")) {
            files.insert(fs::relative(voce.path(), radice).generic_string());
        }
    }
    std::map<std::string, std::vector<std::string>> grafo;
    for (const std::string& file : files) {
        grafo[unita(file)];
    }
    static const std::regex include(R"re(^\s*#\s*include\s*"([^"]+)")re");
    for (const std::string& file : files) {
        std::vector<std::string>& inclusi = grafo[unita(file)];
        std::ifstream in(radice / file);
        std::string riga;
        while (std::getline(in, riga)) {
            std::smatch m;
            if (!std::regex_search(riga, m, include)) {
                continue;
            }
            // Includes name files from the tree's root; a plain name may also be beside the file.
            const std::string nome = m[1];
            const std::string accanto =
                (fs::path(file).parent_path() / nome).lexically_normal().generic_string();
            const std::string trovato = files.count(nome) ? nome : files.count(accanto) ? accanto : "";
            if (!trovato.empty() && unita(trovato) != unita(file)) {
                inclusi.push_back(unita(trovato));
            }
        }
    }
    return grafo;
}

// Tarjan's strongly connected components: every component of more than one unit is a cycle.
struct Componenti {
    explicit Componenti(const std::map<std::string, std::vector<std::string>>& g) : grafo(g) {}

    const std::map<std::string, std::vector<std::string>>& grafo;
    std::map<std::string, int> indice, minimo;
    std::vector<std::string> pila;
    std::set<std::string> inPila;
    int contatore = 0;
    std::vector<std::vector<std::string>> cicli;

    void visita(const std::string& v) {
        indice[v] = minimo[v] = contatore++;
        pila.push_back(v);
        inPila.insert(v);
        for (const std::string& w : grafo.at(v)) {
            if (!indice.count(w)) {
                visita(w);
                minimo[v] = std::min(minimo[v], minimo[w]);
            } else if (inPila.count(w)) {
                minimo[v] = std::min(minimo[v], indice[w]);
            }
        }
        if (minimo[v] != indice[v]) {
            return;
        }
        std::vector<std::string> componente;
        std::string w;
        do {
            w = pila.back();
            pila.pop_back();
            inPila.erase(w);
            componente.push_back(w);
        } while (w != v);
        if (componente.size() > 1) {
            std::sort(componente.begin(), componente.end());
            cicli.push_back(componente);
        }
    }
};

} // namespace

int main(int argc, char** argv) {
    if (argc != 2 || !fs::is_directory(argv[1])) {
        std::cerr << "usage: include_cycles SRC_FOLDER\n";
        return 2;
    }
    const auto grafo = leggiInclusioni(argv[1]);
    Componenti c(grafo);
    for (const auto& [file, inclusi] : grafo) {
        if (!c.indice.count(file)) {
            c.visita(file);
        }
    }
    for (const auto& ciclo : c.cicli) {
        std::cout << "include cycle:";
        for (const auto& file : ciclo) {
            std::cout << ' ' << file;
        }
        std::cout << '\n';
    }
    std::cout << grafo.size() << " units, " << c.cicli.size() << " include cycles\n";
    return c.cicli.empty() ? 0 : 1;
}
