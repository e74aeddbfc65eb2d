// The printer driver of the application: an HP PCL laser printer that
// prints text documents as greenbar listings and everything else as PCL
// raster graphics, with the listing's options as vendor attributes that the
// web interface sets defaults for.
#pragma once

#include <pappl/pappl.h>

namespace vorn::server {

inline constexpr const char* kDriverName = "vornprint_pcl";

// The drivers papplMainloop offers ("drivers" lists them).
pappl_pr_driver_t* Drivers();
int DriverCount();

// Teaches a system that is not yet running the text formats the driver
// prints as listings.
void AddTextFormats(pappl_system_t* system);

// PAPPL's driver callback: fills the printer's driver data and attributes.
bool SetUpDriver(pappl_system_t* system, const char* driverName, const char* deviceUri,
                 const char* deviceId, pappl_pr_driver_data_t* data, ipp_t** attributes,
                 void* context);

// A driver for a device that reports a PCL printer, for "autoadd" and for
// adding a printer without naming a driver.
const char* DriverForDevice(const char* deviceInfo, const char* deviceUri, const char* deviceId,
                            void* context);

}  // namespace vorn::server
