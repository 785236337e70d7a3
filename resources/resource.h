/* Resource identifiers shared by the resource script and the code. */
#pragma once

#define IDS_VERSION 205
#define IDS_NOTICE 206
#define IDS_EMAIL 207
#define IDS_HOMEPAGE 208
