// The service client as the panels use it: the connection options "LanguageIndex" (as a
// number), "Username", "URL", "ProjectFolder" and "ServerHost" are read through the option
// facade, in this order, just before every server call and handed to GetServiceClient.
#pragma once

class ServiceClient;

// The client pointed at the current options; never null (a client without a usable URL fails
// each call, which the callers see as an empty answer).
ServiceClient* GetPanelServiceClient();
