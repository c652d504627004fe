#include "sdk/backend/Events.h"

namespace Tarnwick {

SdkEvent<ConversionData> Events::onConversionDataFinish;
SdkEvent<std::string> Events::onFirebaseTokenReceived;
SdkEvent<std::string, std::string> Events::onRemoteKVReceived;
SdkEvent<std::string, std::string> Events::onRemoteMessageReceived;
SdkEvent<bool> Events::onAdShowEvent;
SdkEvent<> Events::onLoginCompleted;
SdkEvent<double> Events::onRevenuePaid;
SdkEvent<std::string, int> Events::onUIRootUpdate;

void Events::Reset() {
    onConversionDataFinish.Clear();
    onFirebaseTokenReceived.Clear();
    onRemoteKVReceived.Clear();
    onRemoteMessageReceived.Clear();
    onAdShowEvent.Clear();
    onLoginCompleted.Clear();
    onRevenuePaid.Clear();
    onUIRootUpdate.Clear();
}

} // namespace Tarnwick
