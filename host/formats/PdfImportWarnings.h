// Warnings of the PDF importer: what it left out or changed, by kind, with a cap per kind so that
// a file with thousands of the same thing stays readable.
#pragma once
#include <map>
#include <string>
#include <vector>

namespace zvhost::pdf {

class Warnings {
public:
    explicit Warnings(std::vector<std::string>& out) : fOut(out) {}
    void Warn(const std::string& kind, const std::string& message)
    {
        int& count = fCounts[kind];
        if (++count <= kPerKind) fOut.push_back(message);
    }
    // Sums up the kinds that went past the cap.
    void Finish()
    {
        for (const auto& [kind, count] : fCounts)
            if (count > kPerKind)
                fOut.push_back("... and " + std::to_string(count - kPerKind) + " more " + kind +
                               " warnings like those above");
    }

private:
    static constexpr int kPerKind = 20;
    std::vector<std::string>& fOut;
    std::map<std::string, int> fCounts;
};

// A PDF text string (UTF-16BE with a byte order mark, or PDFDocEncoding taken as Latin-1) in UTF-8.
std::string PdfTextToUtf8(const std::string& s);

}  // namespace zvhost::pdf
