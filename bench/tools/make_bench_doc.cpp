// Writes a deterministic benchmark document: mixed English and Turkish words, duplicate
// lines, blank and blank-looking lines, CR LF breaks, UTF-8 without a mark.
// Usage: make_bench_doc LINES SEED > file
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    // Defaults: a million lines and seed 1; a non-numeric LINES gives 0 and an empty output.
    const long lines = argc > 1 ? std::atol(argv[1]) : 1000000;
    unsigned long long state = argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 1;
    // A 64-bit linear congruential step; the shift keeps the top 31 bits, so the same seed always
    // gives the same document.
    auto next = [&]() {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        return unsigned(state >> 33);
    };
    const std::vector<std::string> words = {
        "the", "quick", "brown", "fox", "jumps", "over", "lazy", "dog", "editor", "line",
        "window", "text", "sort", "filter", "number", "letter", "Istanbul", "Ankara",
        "çiçek", "ağaç", "ışık", "ılık", "göz", "şehir", "üzüm", "İzmir", "ödev", "Çarşı",
        "ĞÜŞİÖÇ", "kitap", "defter", "kalem", "masa", "sandalye", "pencere", "kapı", "yol",
        "river", "mountain", "Éclair", "naïve", "café", "42", "2026", "x", "A", "zebra"};
    std::vector<std::string> recent;
    std::string out;
    // About 64 bytes a line is reserved; the whole document is built in memory and written in one
    // call.
    out.reserve(size_t(lines) * 64);
    for (long i = 0; i < lines; ++i) {
        // Out of 100: 0–3 empty, 4–6 blank-looking (three spaces, tab space tab, one space), 7–21
        // a repeat of a recent line if there is one; otherwise a new line.
        const unsigned r = next() % 100;
        std::string line;
        if (r < 4) {
            line = "";
        } else if (r < 7) {
            line = (r == 4) ? "   " : (r == 5 ? "\t \t" : " ");
        } else if (r < 22 && !recent.empty()) {
            line = recent[next() % recent.size()];
        } else {
            // Three to fourteen words; one line in five starts with two spaces, one in six ends
            // with space and tab.
            const unsigned n = 3 + next() % 12;
            if (next() % 5 == 0)
                line += "  ";
            for (unsigned w = 0; w < n; ++w) {
                if (w)
                    line += ' ';
                line += words[next() % words.size()];
            }
            if (next() % 6 == 0)
                line += " \t";
            // Up to 5000 lines are kept; once full, a random one is overwritten, so repeats come
            // from a changing pool.
            if (recent.size() < 5000)
                recent.push_back(line);
            else
                recent[next() % recent.size()] = line;
        }
        out += line;
        out += "\r\n";
    }
    fwrite(out.data(), 1, out.size(), stdout);
    return 0;
}
