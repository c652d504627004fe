#pragma once
// GameTrackNameDef: the names of the analytics events that several screens send. A holder of constants; never an
// object.

#include <tuple>

namespace game {

struct GameTrackNameDef {
    GameTrackNameDef() = delete;

    static constexpr const char* app_open_suc = "app_open_suc";             // the loading panel has finished
    static constexpr const char* webView_close = "WebView_close";           // a web view closed
    static constexpr const char* web_load_success = "h5ad_open";            // a web page loaded
    static constexpr const char* web_load_fail = "Web_load_fail";           // a web page failed to load
    static constexpr const char* webView_show = "WebView_show";             // sent by nothing
    static constexpr const char* paypal_accountfill = "paypal_accountfill"; // a payout account was filled in

    // Every constant above, for TWCategory::GetAllPublicConstantValues.
    static constexpr auto PublicConstants() {
        return std::make_tuple(&app_open_suc, &webView_close, &web_load_success, &web_load_fail, &webView_show,
                               &paypal_accountfill);
    }
};

} // namespace game
