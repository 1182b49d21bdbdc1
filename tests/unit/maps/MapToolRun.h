// Helpers for the map tests: run nightvane-tool and capture its output, scratch folders,
// and a writer of small TMX fixtures from ASCII drawings.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace maptest {

namespace fs = std::filesystem;

struct RunResult {
    int exitCode = -1;
    std::string out;  // stdout and stderr together
};

inline std::string quote(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

inline RunResult run(const std::string& command) {
    RunResult r;
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe) return r;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, pipe)) > 0) r.out.append(buf, n);
    int status = pclose(pipe);
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

inline std::string toolPath() {
    return std::string(NV_BINARY_DIR) + "/tools/nightvane-tool";
}

inline RunResult tool(const std::string& args) {
    return run(quote(toolPath()) + " " + args);
}

// Scratch folders are removed when the test program ends.
struct ScratchFolders {
    std::vector<fs::path> dirs;
    ~ScratchFolders() {
        std::error_code ec;
        for (const fs::path& d : dirs) fs::remove_all(d, ec);
    }
};

// A fresh, empty folder for one test.
inline fs::path scratch(const std::string& name) {
    static ScratchFolders folders;
    fs::path dir = fs::temp_directory_path() / ("nv_maps_" + name + "_" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    folders.dirs.push_back(dir);
    return dir;
}

inline std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

inline void writeFile(const fs::path& p, const std::string& text) {
    std::ofstream(p, std::ios::binary) << text;
}

// A map drawn top line first: '#' wall, '.' floor, 'P' the hero's spawn (the door stands
// there too unless a 'D' is drawn), 'D' the door, 'E' a guard (Enemy1, Enemy2, ... in
// reading order, facing up). The lower-case letters put the same object on a wall cell.
// Embedded tileset, 80-pixel tiles.
inline std::string asciiMap(const std::vector<std::string>& rows, bool withGuardsGroup = true) {
    int h = static_cast<int>(rows.size()), w = static_cast<int>(rows[0].size());
    std::ostringstream o;
    o << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      << "<map version=\"1.8\" orientation=\"orthogonal\" renderorder=\"right-down\" width=\"" << w
      << "\" height=\"" << h << "\" tilewidth=\"80\" tileheight=\"80\" infinite=\"0\">\n"
      << " <tileset firstgid=\"1\" name=\"t\" tilewidth=\"80\" tileheight=\"80\" tilecount=\"16\" "
         "columns=\"4\"><image source=\"t.png\" width=\"320\" height=\"320\"/></tileset>\n";
    for (const char* layer : {"Background", "Coll_data"}) {
        o << " <layer name=\"" << layer << "\" width=\"" << w << "\" height=\"" << h
          << "\">\n  <data encoding=\"csv\">\n";
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                char c = rows[y][x];
                bool wall = c == '#' || c == 'p' || c == 'd' || c == 'e';
                o << (wall ? 1 : (layer[0] == 'B' ? 2 : 0)) << (y + 1 < h || x + 1 < w ? "," : "");
            }
        o << "\n</data>\n </layer>\n";
    }
    std::string player, door, guards;
    int guard = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            std::string at = "x=\"" + std::to_string(x * 80 + 20) + "\" y=\"" +
                             std::to_string(y * 80 + 20) + "\" width=\"40\" height=\"40\"";
            char c = static_cast<char>(std::toupper(static_cast<unsigned char>(rows[y][x])));
            if (c == 'P') player = at;
            if (c == 'D') door = at;
            if (c == 'E')
                guards += "  <object name=\"Enemy" + std::to_string(++guard) + "\" " + at +
                          "><properties><property name=\"rotation\" type=\"int\" "
                          "value=\"1\"/></properties></object>\n";
        }
    if (door.empty()) door = player;
    o << " <objectgroup name=\"Objects_Player\">\n  <object name=\"Player\" " << player
      << "/>\n </objectgroup>\n";
    o << " <objectgroup name=\"Objects_Doors\">\n  <object name=\"Door_0\" " << door
      << "/>\n </objectgroup>\n";
    if (withGuardsGroup)
        o << " <objectgroup name=\"Objects_Enemys\">\n" << guards << " </objectgroup>\n";
    o << "</map>\n";
    return o.str();
}

}  // namespace maptest
