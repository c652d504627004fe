#pragma once
// StatNet: the client of the statistics service. Uploads the BI batches the reporting side builds; it has no
// report receiver, so its uploads never produce statistics about themselves. A component on the SDK host object;
// main thread only.

#include "platform/engine/Behaviour.h"
#include "sdk/backend/TWRequestBase.h"

#include <functional>

namespace Tarnwick {

class StatNet final : public plat::Behaviour, public TWRequestBase<StatNet> {
public:
    std::string Encrypt(const std::string& input) override;
    std::string Decrypt(const std::string& input) override;
    // The statistics URL, or the server URL in debug mode or when the statistics URL is blank; the content type
    // and authorisation headers (no version header).
    void Init();

    // Posts one batch; `completeAction` (when set) gets true only for a reply with code 0. No retry here.
    void SendEvent(const Send_BI_Data& bI_Data, std::function<void(bool)> completeAction);
};

} // namespace Tarnwick
