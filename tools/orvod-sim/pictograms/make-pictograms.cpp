// Reads sport pictures of the program's icon set and writes them as a C++
// table of one-bit rows for the simulator, so that the emulated units' preset
// sports carry the same pictograms as the program's icon chooser. A pixel is
// ink where the picture's alpha is at least 1, as the program converts a
// chosen icon for a unit.
//
//   make-pictograms OUTPUT NAME=PICTURE...
#include <QImage>
#include <QString>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

namespace {

constexpr int kHeight = 43, kMaxWidth = 61;

int fail(std::string const& text) {
    std::fprintf(stderr, "make-pictograms: %s\n", text.c_str());
    return 1;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3)
        return fail("usage: make-pictograms OUTPUT NAME=PICTURE...");
    std::ostringstream table;
    table
        << "// Written by make-pictograms from the program's sport pictures; not edited by hand.\n"
           "#include \"tools/orvod-sim/pictograms.h\"\n\n"
           "namespace orvodsim {\n\n"
           "Pictogram const kSportPictograms[] = {\n";
    for (int a = 2; a < argc; ++a) {
        std::string const argument = argv[a];
        std::size_t const equals = argument.find('=');
        if (equals == std::string::npos || equals == 0)
            return fail("not NAME=PICTURE: " + argument);
        std::string const name = argument.substr(0, equals), path = argument.substr(equals + 1);
        QImage const picture =
            QImage(QString::fromStdString(path)).convertToFormat(QImage::Format_ARGB32);
        if (picture.isNull())
            return fail("cannot read " + path);
        if (picture.height() != kHeight || picture.width() < 1 || picture.width() > kMaxWidth)
            return fail(path + " is not 1 to 61 columns by 43 rows");
        table << "    {\"" << name << "\", " << picture.width() << ", {";
        for (int y = 0; y < kHeight; ++y) {
            std::uint64_t row = 0;
            for (int x = 0; x < picture.width(); ++x)
                if (qAlpha(picture.pixel(x, y)) >= 1)
                    row |= std::uint64_t(1) << x;
            table << (y % 4 == 0 ? "\n        " : " ") << "0x" << std::hex << row << std::dec
                  << "u,";
        }
        table << "}},\n";
    }
    table << "};\n\nstd::size_t const kSportPictogramCount = " << argc - 2
          << ";\n\n} // namespace orvodsim\n";
    std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
    out << table.str();
    out.close();
    if (!out)
        return fail(std::string("cannot write ") + argv[1]);
    return 0;
}
