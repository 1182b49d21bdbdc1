// Level maps drawn as text, turned into TMX the level reads; for tests and benchmarks.
//   '#' wall   '.' floor   'P' hero spawn   'D' door   'U' 'N' 'L' 'R' a guard facing
//   up, down, left or right (the map property "rotation" 1..4). The first text line is the
//   top of the map. Tiles are 80 x 80 and use the shipped tileset "tiles.tsx".
#pragma once

#include <sstream>
#include <string>
#include <vector>

namespace leveltest {

inline std::string tmxFromText(const std::vector<std::string>& rows) {
    int h = int(rows.size()), w = int(rows[0].size());
    std::ostringstream bg, coll, guards;
    int px = 0, py = 0, dx = 0, dy = 0, guardCount = 0;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            char c = rows[size_t(y)][size_t(x)];
            bool wall = c == '#';
            bg << (wall ? 1 : 2) << (x + 1 < w || y + 1 < h ? "," : "");
            coll << (wall ? 1 : 0) << (x + 1 < w || y + 1 < h ? "," : "");
            // Objects: file y measured downward from the top, one tile high.
            int ox = x * 80 + 10, oy = y * 80 + 10;
            if (c == 'P') px = ox, py = oy;
            if (c == 'D') dx = ox, dy = oy;
            const std::string dirs = "UNLR";
            if (dirs.find(c) != std::string::npos) {
                ++guardCount;
                guards << "  <object id=\"" << 10 + guardCount << "\" name=\"Enemy" << guardCount
                       << "\" x=\"" << ox << "\" y=\"" << oy << "\" width=\"60\" height=\"60\">\n"
                       << "   <properties><property name=\"rotation\" type=\"int\" value=\""
                       << dirs.find(c) + 1 << "\"/></properties>\n  </object>\n";
            }
        }
        bg << "\n";
        coll << "\n";
    }
    std::ostringstream m;
    m << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<map version=\"1.8\" "
         "orientation=\"orthogonal\" "
         "renderorder=\"right-down\" width=\""
      << w << "\" height=\"" << h
      << "\" tilewidth=\"80\" tileheight=\"80\" infinite=\"0\">\n"
         " <tileset firstgid=\"1\" source=\"tiles.tsx\"/>\n"
         " <layer id=\"1\" name=\"Background\" width=\""
      << w << "\" height=\"" << h << "\"><data encoding=\"csv\">\n"
      << bg.str() << "</data></layer>\n <layer id=\"2\" name=\"Coll_data\" width=\"" << w
      << "\" height=\"" << h << "\"><data encoding=\"csv\">\n"
      << coll.str()
      << "</data></layer>\n <objectgroup id=\"3\" name=\"Objects_Player\">\n  <object id=\"1\" "
         "name=\"Player\" x=\""
      << px << "\" y=\"" << py
      << "\" width=\"60\" height=\"60\"/>\n </objectgroup>\n <objectgroup id=\"4\" "
         "name=\"Objects_Doors\">\n  <object id=\"2\" name=\"Door_0\" x=\""
      << dx << "\" y=\"" << dy
      << "\" width=\"60\" height=\"60\"/>\n </objectgroup>\n <objectgroup id=\"5\" "
         "name=\"Objects_Enemys\">\n"
      << guards.str() << " </objectgroup>\n</map>\n";
    return m.str();
}

}  // namespace leveltest
