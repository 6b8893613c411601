// vandrolik-plot-helper: the parts of plot-levels that are not drawing.
//
//   vandrolik-plot-helper refuse-inputs NAME PICTURE INPUT...
//       exit 1, with one line, when PICTURE is one of the inputs
//   vandrolik-plot-helper frame NAME VALUE LABELS X-WINDOW Y-WINDOW STATES SETTINGS SUMMARY
//       reads the thinned states table STATES (by its column names) and
//       writes the gnuplot settings of the picture (ranges, column numbers,
//       labels at the right edge when LABELS is "labels") and the summary
//       line; VALUE is energy or relative_energy, a window "" or MIN:MAX.
//       Exit 1 with one warning line when a window holds no level, 2 for a
//       window that is not MIN:MAX; a sweep without a finite level gives a
//       one-line note on standard error and exit 0.
//   vandrolik-plot-helper place NAME PICTURE FROM
//       puts the picture FROM, which gnuplot drew, in place as PICTURE once
//       it is whole (output/output_file.h)
//
// NAME begins every message.  Every outside string reaches gnuplot as data
// only: SETTINGS holds numbers and the labels' texts, made of digits.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <system_error>
#include <tuple>
#include <vector>

#include "edge_labels.h"
#include "level_frame.h"
#include "output/output_file.h"
#include "output/same_file.h"
#include "thinned_states.h"

namespace {

using namespace vandrolik;

int usage() {
    std::fputs(
        "usage: vandrolik-plot-helper refuse-inputs NAME PICTURE INPUT...\n"
        "       vandrolik-plot-helper frame NAME VALUE LABELS X-WINDOW Y-WINDOW STATES SETTINGS "
        "SUMMARY\n"
        "       vandrolik-plot-helper place NAME PICTURE FROM\n",
        stderr);
    return 2;
}

int refuseInputs(const std::string& name, const std::string& picture,
                 std::span<const std::string> inputs) {
    if (const auto same = inputSameAsOutput(picture, inputs)) {
        std::fprintf(stderr, "%s: -o %s would overwrite the input table %s\n", name.c_str(),
                     picture.c_str(), same->c_str());
        return 1;
    }
    return 0;
}

// A string as a gnuplot string constant: in double quotes, with the
// backslash and the double quote escaped, so that gnuplot reads it as data.
std::string quoted(std::string_view text) {
    std::string q = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') q += '\\';
        q += c == '\n' ? ' ' : c;
    }
    return q + "\"";
}

std::string number(double x) {
    char text[32];
    std::snprintf(text, sizeof text, "%.17g", x);
    return text;
}

std::string rangeText(const char* what, const Range& r, const char* unit) {
    char text[128];
    if (r.empty()) {
        std::snprintf(text, sizeof text, "no finite %s", what);
    } else {
        std::snprintf(text, sizeof text, "%s %g .. %g %s", what, r.lo, r.hi, unit);
    }
    return text;
}

bool writeText(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    out.close();
    return static_cast<bool>(out);
}

int frame(const std::string& name, const std::string& value, bool labels, const std::string& xText,
          const std::string& yText, const std::string& states, const std::string& settings,
          const std::string& summary) {
    Window x, y;
    for (const auto& [option, text, window] :
         {std::tuple{"-x", &xText, &x}, std::tuple{"-y", &yText, &y}}) {
        if (text->empty()) continue;
        const auto w = parseWindow(*text);
        if (!w) {
            std::fprintf(
                stderr,
                "%s: %s takes MIN:MAX (numbers, MIN below MAX, either may be left out), not %s\n",
                name.c_str(), option, text->c_str());
            return 2;
        }
        *window = *w;
    }
    const ThinnedStates t = readThinnedStates(states, value);
    const LevelFrame f = frameOf(t, x, y);
    if (f.levels.empty()) {
        std::fprintf(stderr, "%s: note: the tables hold no finite level; the frame is empty\n",
                     name.c_str());
    } else if (!frameHoldsLevel(t, f.x, f.y)) {
        std::string window;
        if (!xText.empty()) window += " -x " + xText;
        if (!yText.empty()) window += " -y " + yText;
        std::fprintf(stderr,
                     "%s: warning: no level passes through the window%s (D1 %g .. %g, levels %g "
                     ".. %g cm-1 in the tables)\n",
                     name.c_str(), window.c_str(), f.D1.lo, f.D1.hi, f.levels.lo, f.levels.hi);
        return 1;
    }

    std::string s;
    const auto set = [&](const std::string& variable, const std::string& text) {
        s += variable + " = " + text + "\n";
    };
    set("xlo", number(f.x.lo));
    set("xhi", number(f.x.hi));
    set("ylo", number(f.y.lo));
    set("yhi", number(f.y.hi));
    set("points", std::to_string(f.points));
    set("relative", value == "relative_energy" ? "1" : "0");
    set("one_point", f.onePoint ? "1" : "0");
    set("no_level", f.levels.empty() ? "1" : "0");
    set("no_gap", f.gap.empty() ? "1" : "0");
    // The gap panel from 0 to 5 % above the largest gap (a constant gap
    // stands clear of the frame), or to 1 without a positive gap.
    set("gap_top", number(!f.gap.empty() && f.gap.hi > 0 ? f.gap.hi * 1.05 : 1));
    // The columns the colourings read, 0 where the table has none.
    for (const char* column :
         {"D1", "level", "track", "M", "S", "P12", "state_M", "w_S0", "w_S1", "w_S2", "w_S3"}) {
        const auto c = t.columns.find(column);
        set(std::string("col_") + column, std::to_string(c == t.columns.end() ? 0 : c->second));
    }
    set("col_value", std::to_string(t.columns.at(value)));
    bool coupled = false, product = false;
    std::string marks;
    if (labels) {
        for (const EdgeLabel& l : placeEdgeLabels(t, f)) {
            (l.product ? product : coupled) = true;
            marks += "    set arrow from graph 1, first " + number(l.energy)
                     + " to graph 1.015, first " + number(l.at)
                     + " nohead lw 0.6 lc rgb \"#808080\"\n";
            marks += "    set label " + quoted(l.text) + " at graph 1.02, first " + number(l.at)
                     + " left font \",11\"\n";
        }
    }
    // The key of the labels, one line a basis, in the right margin.
    std::string key = quoted("labels:");
    if (coupled) key += " . \"\\n\" . " + quoted("|S, M⟩ coupled states");
    if (product) key += " . \"\\n\" . " + quoted("|m1, m2⟩ product states");
    set("label_key", coupled || product ? key : quoted(""));
    s += "if (panel == 1) {\n" + marks + "}\n";
    const std::string line =
        name + ": " + std::to_string(f.points) + " points, " + rangeText("D1", f.D1, "cm-1") + ", "
        + rangeText("levels", f.levels, "cm-1") + ", " + rangeText("gap", f.gap, "cm-1") + "\n";
    if (!writeText(settings, s) || !writeText(summary, line)) {
        std::fprintf(stderr, "%s: cannot write the settings of the picture\n", name.c_str());
        return 1;
    }
    return 0;
}

// Whether a picture of the kind that its name's ending says is whole: a PNG
// ends in its IEND chunk, an SVG in its closing tag, a PDF in its end mark.
bool whole(const std::string& picture, const std::string& bytes) {
    std::string ending = picture.substr(picture.size() < 4 ? 0 : picture.size() - 4);
    for (char& c : ending) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const std::string_view b(bytes);
    const std::string_view tail = b.substr(b.size() < 64 ? 0 : b.size() - 64);
    if (ending == ".png") {
        return b.size() >= 12
               && b.substr(b.size() - 12) == std::string_view("\0\0\0\0IEND\xae\x42\x60\x82", 12);
    }
    if (ending == ".svg") return tail.find("</svg>") != std::string_view::npos;
    if (ending == ".pdf") return tail.find("%%EOF") != std::string_view::npos;
    return false;
}

int place(const std::string& name, const std::string& picture, const std::string& from) {
    std::ifstream in(from, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad() || !whole(picture, bytes)) {
        std::fprintf(stderr,
                     "%s: gnuplot left an incomplete picture (%zu bytes; is the temporary folder "
                     "full?); %s is left as it was\n",
                     name.c_str(), bytes.size(), picture.c_str());
        return 1;
    }
    OutputFile out;
    std::error_code error = out.open(picture);
    if (!error) error = out.write(bytes);
    if (!error) error = out.commit();
    if (error) {
        std::fprintf(stderr, "%s: %s: cannot write: %s\n", name.c_str(), picture.c_str(),
                     error.message().c_str());
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> a(argv + std::min(argc, 1), argv + argc);
    try {
        if (a.size() >= 3 && a[0] == "refuse-inputs") {
            return refuseInputs(a[1], a[2], std::span(a).subspan(3));
        }
        if (a.size() == 9 && a[0] == "frame") {
            if (a[3] != "labels" && a[3] != "none") return usage();
            return frame(a[1], a[2], a[3] == "labels", a[4], a[5], a[6], a[7], a[8]);
        }
        if (a.size() == 4 && a[0] == "place") return place(a[1], a[2], a[3]);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: %s\n", a[1].c_str(), e.what());
        return 1;
    }
    return usage();
}
