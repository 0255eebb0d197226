#pragma once

// Registers the open routine of each record editor that exists with the handlers of the record messages.
void RegisterRecordEditors();
