#pragma once
// InstallDevicePorts: wires everything the device library answers for: the device facade's ports of the backend
// library, both analytics ports (BI rows through the reporter), the BI reporter's user row, the push adapter, the
// ad-help dialog and the anti-fraud component. Self-contained: it reads only what the SDK already holds (its
// settings and the preferences). Called by the start-up of every front end; calling it again replaces the
// adapters with equal ones.

namespace Tarnwick {

void InstallDevicePorts();

} // namespace Tarnwick
