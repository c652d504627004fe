#pragma once
// CultureScope: runs a test as a device set to one language: LANG (which the language code follows) and the
// current culture (which number and date formats follow), both restored afterwards.

#include "platform/sys/Culture.h"
#include "platform/sys/Localization.h"

#include "support/TestSupport.h"

#include <string>

namespace framework_test {

class CultureScope {
public:
    // `culture` as "en-US", `lang` as "en_US.UTF-8".
    CultureScope(const std::string& culture, const std::string& lang)
        : m_lang("LANG", lang), m_all("LC_ALL", std::nullopt), m_messages("LC_MESSAGES", std::nullopt) {
        plat::Localization::Reset();
        plat::Culture::SetCurrent(culture);
    }
    ~CultureScope() {
        plat::Culture::ResetCurrent();
        plat::Localization::Reset();
    }
    CultureScope(const CultureScope&) = delete;
    CultureScope& operator=(const CultureScope&) = delete;

private:
    testing_support::ScopedEnv m_lang;
    testing_support::ScopedEnv m_all;
    testing_support::ScopedEnv m_messages;
};

// The three device set-ups the formats are checked in.
struct DeviceCulture {
    const char* culture;
    const char* lang;
};
inline constexpr DeviceCulture kEnUs{"en-US", "en_US.UTF-8"};
inline constexpr DeviceCulture kIdId{"id-ID", "id_ID.UTF-8"};
inline constexpr DeviceCulture kPtBr{"pt-BR", "pt_BR.UTF-8"};

} // namespace framework_test
