// The "texts" family: texts/terms.txt and texts/privacy.txt, the consent form's two texts.
#include "texts/Texts.h"

#include <stdexcept>

#include "core/Family.h"
#include "core/Files.h"

namespace assetgen::texts {

namespace {

// ① to ⑳: U+2460 onwards, three bytes each in UTF-8.
std::string circledNumber(int n) {
    if (n < 1 || n > 20) throw std::logic_error("an article has more than 20 paragraphs");
    const int code = 0x2460 + n - 1;
    std::string s;
    s += static_cast<char>(0xe0 | (code >> 12));
    s += static_cast<char>(0x80 | ((code >> 6) & 0x3f));
    s += static_cast<char>(0x80 | (code & 0x3f));
    return s;
}

void generate(const Run& run) {
    const std::pair<const char*, LegalText> texts[] = {{"terms", termsOfService()}, {"privacy", privacyPolicy()}};
    for (const auto& [name, text] : texts) {
        run.list(std::string("text ") + name);
        if (!run.outDir.empty()) writeFile(run.outDir / "texts" / (std::string(name) + ".txt"), layOut(text));
    }
}

const FamilyRegistration registration{"texts", &generate};

}  // namespace

std::string layOut(const LegalText& text) {
    std::string out = text.heading + "\n\n" + text.preamble + "\n";
    int number = 0;
    for (const Article& article : text.articles) {
        out += "\n제" + std::to_string(++number) + "조 (" + article.title + ")\n";
        int paragraph = 0;
        for (const std::string& p : article.paragraphs) {
            // A paragraph alone in its article takes no number, as is usual.
            out += (article.paragraphs.size() > 1 ? circledNumber(++paragraph) + " " : std::string()) + p + "\n";
        }
    }
    out += "\n부칙\n";
    int paragraph = 0;
    for (const std::string& p : text.closing) out += circledNumber(++paragraph) + " " + p + "\n";
    return out;
}

}  // namespace assetgen::texts
