/* Resource, command and control identifiers shared by the resource scripts and the code.
   Plain preprocessor text: windres reads it as well as the C++ compiler. The numbers are fixed:
   stored settings, command lines, other processes and the toolbar layouts saved by users all
   refer to them, so an id never changes once it is given out. */
#pragma once

/* ------------------------------------------------------------------------------------------
   Client kinds. One number names a kind's menu, accelerator table, name string (which is also
   its settings section) and toolbar set. */
#define IDR_PING 151
#define IDR_TRACEROUTE 152
#define IDR_FINGER 153
#define IDR_WHOIS 154
#define IDR_QOD 155
#define IDR_NSLOOKUP 156
#define IDR_TIME 157
#define IDR_PORTSCANNER 158
#define IDR_NETINFO 159
#define IDR_MAILCHECKER 160
#define IDR_SCHEDULER 161
#define IDR_WINDOWLIST 199

/* Other menus: the context menu of the address fields and text panes, and the tray icon's. */
#define IDR_ADDRESS_CONTEXT 204
#define IDR_TRAY 210

/* Icons. 150 is the program's (windows, tray); the tray flashes between it and the icon of the
   client that is busy, and the new-mail tray icon uses the MailChecker's. */
#define IDI_VANTORIX 150
#define IDI_TIME 157
#define IDI_MAILCHECKER 160
#define IDI_SCHEDULER 161

/* ------------------------------------------------------------------------------------------
   Program facts (string table). */
#define IDS_VERSION 205
#define IDS_NOTICE 206
#define IDS_EMAIL 207
#define IDS_HOMEPAGE 208

/* ------------------------------------------------------------------------------------------
   Toolbars. A frame has at most ten bars, ids 400 to 409; every kind has the "Standard" bar, and
   Ping, TraceRoute, NSLookUp and PortScanner a second one. */
#define ID_BAR_STANDARD 400
#define ID_BAR_SECOND 401
#define ID_BAR_LAST 409

/* Show or hide a bar, and show or hide the label of a field on it: the base plus the bar id
   (so 34000..34009 and 34050..34059). */
#define ID_TOOLBAR_SHOW_BASE 33600
#define ID_TOOLBAR_LABEL_BASE 33650
#define ID_TOOLBAR_CUSTOMIZE 34100
#define ID_TOOLBAR_PLACEHOLDER 34101 /* the one button of an empty bar */

/* ------------------------------------------------------------------------------------------
   Address-bar controls. Each field's string (at its id) is "tooltip text\nshort name"; its label
   is the string of id + 1. Spin fields are edit boxes with an up-down control at id + 2.
   Notifications of controls 2000..2199 go to the active view. */
#define IDC_ADDRESS_FIRST 2000
#define IDC_ADDRESS_LAST 2199

#define IDC_ADDRESS_HOST 2001
#define IDC_ADDRESS_HOST_LABEL 2002
#define IDC_ADDRESS_QUERY 2003
#define IDC_ADDRESS_QUERY_LABEL 2004
#define IDC_ADDRESS_PORT 2005
#define IDC_ADDRESS_PORT_LABEL 2006
#define IDC_ADDRESS_TYPE_OF_SEARCH 2007 /* drop-down list */
#define IDC_ADDRESS_TYPE_OF_SEARCH_LABEL 2008
#define IDC_ADDRESS_INFO 2009 /* drop-down list */
#define IDC_ADDRESS_INFO_LABEL 2010
#define IDC_ADDRESS_SERVER 2011
#define IDC_ADDRESS_SERVER_LABEL 2012

#define IDC_SPIN_TASKS 2050
#define IDC_SPIN_TASKS_LABEL 2051
#define IDC_SPIN_TASKS_UPDOWN 2052
#define IDC_SPIN_TIMEOUT 2053
#define IDC_SPIN_TIMEOUT_LABEL 2054
#define IDC_SPIN_TIMEOUT_UPDOWN 2055
#define IDC_SPIN_DELAY 2056
#define IDC_SPIN_DELAY_LABEL 2057
#define IDC_SPIN_DELAY_UPDOWN 2058
#define IDC_SPIN_PACKETS 2059
#define IDC_SPIN_PACKETS_LABEL 2060
#define IDC_SPIN_PACKETS_UPDOWN 2061
#define IDC_SPIN_PACKET_SIZE 2062
#define IDC_SPIN_PACKET_SIZE_LABEL 2063
#define IDC_SPIN_PACKET_SIZE_UPDOWN 2064
#define IDC_SPIN_START_HOP 2065
#define IDC_SPIN_START_HOP_LABEL 2066
#define IDC_SPIN_START_HOP_UPDOWN 2067
#define IDC_SPIN_END_HOP 2068
#define IDC_SPIN_END_HOP_LABEL 2069
#define IDC_SPIN_END_HOP_UPDOWN 2070

/* Output panes of a view: the focused-control answers of the view base. */
#define IDC_REPORT_LIST 1000
#define IDC_REPORT_LIST2 1002
#define IDC_TEXT_PANE 1003

/* ------------------------------------------------------------------------------------------
   Standard commands, numbered as the usual Win32 framework convention numbers them. */
#define ID_FILE_SAVE 57603
#define ID_FILE_PAGE_SETUP 57605
#define ID_FILE_PRINT 57607
#define ID_FILE_PRINT_PREVIEW 57609
#define ID_EDIT_COPY 57634
#define ID_EDIT_CUT 57635
#define ID_EDIT_PASTE 57637
#define ID_EDIT_SELECT_ALL 57642
#define ID_HELP_FINDER 57667
#define ID_CONTEXT_HELP 57670
#define ID_VIEW_STATUS_BAR 59393
#define ID_VIEW_LIST 59410 /* NSLookUp: the record list */

/* ------------------------------------------------------------------------------------------
   Closing and ending. In a client frame 32700 closes that client; sent to the main window (tray
   menu) it ends the program. 33206 ends the program from any client. */
#define ID_FILE_CLOSE 32700
#define ID_APP_EXIT 33206

/* Window menu: switch to the client at a position of the client list (id - 32710), or open the
   Window List for the rest. */
#define ID_WINDOW_CLIENT_FIRST 32710
#define ID_WINDOW_CLIENT_LAST 32718
#define ID_WINDOW_MORE 32719

/* Address history entries (id - 32800 is the position). */
#define ID_HISTORY_FIRST 32800
#define ID_HISTORY_LAST 32829

/* New client of a kind; 32950 is the toolbar's drop-down button that lists them. */
#define ID_NEW_BUTTON 32950
#define ID_NEW_PING 32951
#define ID_NEW_TRACEROUTE 32952
#define ID_NEW_FINGER 32953
#define ID_NEW_WHOIS 32954
#define ID_NEW_QOD 32955
#define ID_NEW_NSLOOKUP 32956
#define ID_NEW_TIME 32957
#define ID_NEW_PORTSCANNER 32958
#define ID_NEW_NETINFO 32959
#define ID_NEW_MAILCHECKER 32960
#define ID_NEW_SCHEDULER 32968
#define ID_NEW_WINDOWLIST 32969

/* Turn this window into a client of another kind; 33000 is the toolbar's drop-down button. */
#define ID_TRANSFORM_BUTTON 33000
#define ID_TRANSFORM_PING 33001
#define ID_TRANSFORM_TRACEROUTE 33002
#define ID_TRANSFORM_FINGER 33003
#define ID_TRANSFORM_WHOIS 33004
#define ID_TRANSFORM_QOD 33005
#define ID_TRANSFORM_NSLOOKUP 33006
#define ID_TRANSFORM_TIME 33007
#define ID_TRANSFORM_PORTSCANNER 33008
#define ID_TRANSFORM_NETINFO 33009
#define ID_TRANSFORM_MAILCHECKER 33010

/* Hand the selected text to another client as its address or server ... */
#define ID_USEIN_PING 33050
#define ID_USEIN_TRACEROUTE 33051
#define ID_USEIN_FINGER 33052
#define ID_USEIN_WHOIS 33053
#define ID_USEIN_QOD 33054
#define ID_USEIN_NSLOOKUP 33055
#define ID_USEIN_TIME 33056
#define ID_USEIN_PORTSCANNER 33057
/* ... or as its query (PortScanner: its port). */
#define ID_USEASQUERY_FINGER 33102
#define ID_USEASQUERY_WHOIS 33103
#define ID_USEASQUERY_NSLOOKUP 33105
#define ID_USEASQUERY_PORTSCANNER 33107

/* F4 / F5: open the drop-down list of the first / second address field. */
#define ID_OPEN_FIRST_FIELD 33150
#define ID_OPEN_SECOND_FIELD 33151

/* ------------------------------------------------------------------------------------------
   Commands every client view offers. */
#define ID_CLIENT_GO 33200
#define ID_CLIENT_STOP 33201
#define ID_OPTIONS 33202
#define ID_HELP_ABOUT 33203
#define ID_HELP_DIAGNOSTICS 33211 /* Ctrl+Shift+D only, no menu entry */
#define ID_EDIT_SELECT_FILE 33215
#define ID_EDIT_DELETE 33216
#define ID_VIEW_GRID_LINES 33217
#define ID_HISTORY_BUTTON 33220 /* toolbar drop-down with the history entries */
#define ID_EDIT_CLEAR 33302
#define ID_EDIT_FIND 33308
#define ID_EDIT_FIND_NEXT 33309
#define ID_OPTIONS_FONT 33300
#define ID_OPTIONS_CLEAR_OUTPUT 33310
#define ID_EDIT_HOSTS_FILE 33316
#define ID_EDIT_LMHOSTS_FILE 33317
#define ID_EDIT_FILE 33318 /* added to the context menu when the field names a file */
#define ID_CLEAR_RECENT_LIST 33351
#define ID_CLEAR_HISTORY 33352
#define ID_OPTIONS_SESSION_HEADER 33353
#define ID_HELP_FEEDBACK 33371
#define ID_HELP_REPORT_PROBLEM 33372
#define ID_HELP_HOMEPAGE 33373

/* The context menu's own Copy and "Copy and ..." entries. */
#define ID_CONTEXT_COPY 33330
#define ID_CONTEXT_EDIT_HOSTS_FILE 33331
#define ID_CONTEXT_EDIT_LMHOSTS_FILE 33332

/* Views of a client: the toolbar button steps through them. 33231 and 33232 are Ping's and
   TraceRoute's Normal and Advanced modes; 33231 is also NSLookUp's Normal View, beside 59410
   List View and 33233 Address View. */
#define ID_VIEW_SELECT 33230
#define ID_VIEW_NORMAL 33231
#define ID_VIEW_ADVANCED 33232
#define ID_VIEW_ADDRESS 33233

/* Window menu. */
#define ID_WINDOW_CLOSE_ALL 33214
#define ID_WINDOW_CLOSE_CLIENTS 33324 /* all but the Window List */
#define ID_WINDOW_CLOSE_LIKE_THIS 33325

/* ------------------------------------------------------------------------------------------
   Ping and TraceRoute (Continuous is Ping's only). */
#define ID_ICMP_DONT_FRAGMENT 33204
#define ID_OPTIONS_RESOLVE_HOSTNAMES 33205 /* also PortScanner's */
#define ID_ICMP_RAW_SOCKETS 33327
#define ID_ICMP_DLL 33328
#define ID_ICMP_STATISTICS 33374
#define ID_PING_CONTINUOUS 33375
#define ID_ICMP_BACKGROUND_PRIORITY 33376

/* Query clients. */
#define ID_OPTIONS_VERBOSE 33301 /* Finger, NSLookUp */
#define ID_WHOIS_SMART 33305
#define ID_WHOIS_ADD_TO_SMART_LIST 33307
#define ID_WHOIS_DOMAIN_SWEEP 33311
#define ID_WHOIS_GET_SERVER_LIST 33323
#define ID_NSLOOKUP_RECURSION 33312
#define ID_NSLOOKUP_LOCAL_INFO 33329
#define ID_PROTOCOL_UDP 33313 /* QoD, NSLookUp, Time */
#define ID_PROTOCOL_TCP 33314
#define ID_TIME_SERVICE_TIME 33319
#define ID_TIME_SERVICE_DAYTIME 33320
#define ID_TIME_SERVICE_SNTP 33321
#define ID_TIME_SYNCHRONIZE 33322

/* PortScanner. */
#define ID_PORTSCANNER_RESOLVE_SERVICES 33303

/* PortScanner configuration page (COptionPage03) and its controls; the control ids are the
   page's own. IDC_PSCFG_HINT says why an entry cannot be saved. */
#define IDD_PORTSCANNER_CONFIG 222
#define IDC_PSCFG_KEY 2005
#define IDC_PSCFG_ACTION 1057
#define IDC_PSCFG_DATA 1028
#define IDC_PSCFG_ADD 1054
#define IDC_PSCFG_UPDATE 1055
#define IDC_PSCFG_DELETE 1056
#define IDC_PSCFG_HINT 5100
#ifndef IDC_STATIC
#define IDC_STATIC (-1)
#endif

/* The options dialog and its pages (template ids 250..253, the mail pages 223 and 224; control ids
   are each template's own). */
#define IDD_OPTIONS 250
#define IDD_OPTION_GENERAL 251
#define IDD_OPTION_WHOIS 252
#define IDD_OPTION_FILES 253
#define IDD_OPTION_MAIL 223
#define IDD_OPTION_MAIL_ACCOUNTS 224
#define ID_HELP 57671 /* the help command a dialog posts to itself (Help button, F1) */
#define IDC_OPTIONS_TAB 1100
#define IDC_OPTIONS_ALWAYS_ON_TOP 1101
#define IDC_GENERAL_MOUSE_FOLLOWS_FOCUS 1110
#define IDC_GENERAL_HISTORY_ITEMS 1111
#define IDC_GENERAL_HISTORY_SPIN 1112
#define IDC_GENERAL_TERMINATE 1113
#define IDC_GENERAL_OFFSET 1114
#define IDC_GENERAL_ADDRESS_FILTER 1115
#define IDC_GENERAL_TRAY_ICON 1116
#define IDC_GENERAL_FLASH_SCHEDULER 1117
#define IDC_GENERAL_FLASH_MAILCHECKER 1118
#define IDC_GENERAL_FLASH_TIME 1119
#define IDC_GENERAL_LEFT_CLICK 1120
#define IDC_FILES_TEXT_EDITOR 1130
#define IDC_FILES_HOSTS 1131
#define IDC_FILES_LMHOSTS 1132
#define IDC_FILES_PORTSCANNER 1133
#define IDC_FILES_SCHEDULER 1134
#define IDC_FILES_FILLER 1135
#define IDC_FILES_BROWSE_FIRST 1140 /* + the field's offset from IDC_FILES_TEXT_EDITOR */
#define IDC_FILES_BROWSE_LAST 1145

/* MailChecker: panes, message commands and account selection. */
#define ID_MAIL_ACCOUNT_LIST 33361
#define ID_MAIL_MESSAGE_LIST 33362
#define ID_MAIL_SESSION_LOG 33363
#define ID_MAIL_MESSAGE_DETAILS 33364
#define ID_MAIL_GET_MESSAGE 33365
#define ID_MAIL_GET_TOP 33366
#define ID_MAIL_GET_HEADERS 33367
#define ID_MAIL_DELETE_MESSAGE 33368
#define ID_MAIL_MARK_READ 33369 /* also the main window's (tray) */
#define ID_MAIL_ACCOUNTS 33370
#define ID_MAIL_UNSELECT_ALL 33377
#define ID_MAIL_SELECT_ALL 33378
#define ID_MAIL_INVERT_SELECTION 33379
/* The account check items of "Se&lect Accounts", one per account (at most 1000 accounts). */
#define ID_MAIL_ACCOUNT_FIRST 38000
#define ID_MAIL_ACCOUNT_LAST 38999

/* Scheduler. */
#define ID_REFRESH 33208 /* Scheduler and Window List */
#define ID_SCHEDULER_ADD_TASK 33338
#define ID_SCHEDULER_DELETE_TASK 33339
#define ID_SCHEDULER_PROPERTIES 33340
#define ID_SCHEDULER_ENABLE_TASK 33341
#define ID_VIEW_TASK_MANAGER 33342
#define ID_VIEW_TASK_LOG 33343
#define ID_SCHEDULER_ENABLE 33350 /* also in the tray menu */

/* The Task Wizard: its frame (239) and its six pages, each showing the picture 244 at its left.
   Control ids are each page's own; the frame's buttons have the ids of the system's wizard
   buttons. */
#define IDD_TASK_WIZARD 239
#define IDD_TASKWIZ_WELCOME 230
#define IDD_TASKWIZ_CLIENT 231
#define IDD_TASKWIZ_DAILY 232
#define IDD_TASKWIZ_WEEKLY 233
#define IDD_TASKWIZ_MONTHLY 234
#define IDD_TASKWIZ_PARAMETERS 238
#define IDB_TASKWIZ_PICTURE 244
#define IDC_WIZARD_AREA 1200
#define IDC_WIZARD_LINE 1201
#define IDC_WIZARD_BACK 12323
#define IDC_WIZARD_NEXT 12324
#define IDC_WIZARD_FINISH 12325
#define IDC_TASKWIZ_PICTURE 1059
#define IDC_TASKWIZ_RADIO1 1060 /* Daily / Once at / Day */
#define IDC_TASKWIZ_RADIO2 1061 /* Weekly / Every n minutes / The */
#define IDC_TASKWIZ_RADIO3 1062 /* Monthly / Every day */
#define IDC_TASKWIZ_RADIO4 1063 /* When Vantorix starts / Weekdays */
#define IDC_TASKWIZ_RADIO5 1064 /* Every n days */
#define IDC_TASKWIZ_CHECK_FIRST 1065 /* Monday ... Sunday 1065..1071; Jan ... Jul 1065..1071, Aug ... Dec 1074..1078 (1072 and 1073 are the lists) */
#define IDC_TASKWIZ_LIST1 1072 /* client / ordinal / parameter */
#define IDC_TASKWIZ_LIST2 1073 /* weekday / value */
#define IDC_TASKWIZ_TIME 1079
#define IDC_TASKWIZ_DATE 1080
#define IDC_TASKWIZ_EDIT1 1081 /* name / minutes / weeks / day / text value */
#define IDC_TASKWIZ_EDIT2 1082 /* days / numeric value */
#define IDC_TASKWIZ_SPIN1 1083
#define IDC_TASKWIZ_SPIN2 1084
#define IDC_TASKWIZ_ADD 1087
#define IDC_TASKWIZ_REMOVE 1088
#define IDC_TASKWIZ_LIST_TEXT 1089
#define IDC_TASKWIZ_RESET 1090
#define IDC_TASKWIZ_BROWSE_OUTPUT 1091
#define IDC_TASKWIZ_BROWSE_LOCATE 1117

/* Window List. */
#define ID_WINDOWLIST_ALWAYS_ON_TOP 33207
#define ID_WINDOWLIST_SWITCH 33209
#define ID_WINDOWLIST_CLOSE 33210
#define ID_WINDOWLIST_CLOSE_ON_START 33212
#define ID_WINDOWLIST_CLOSE_ON_SWITCH 33213

/* The diagnostics and about dialogs (both modeless, kept by the main window). */
#define IDD_DIAGNOSTIC 240
#define IDD_ABOUT 241
#define IDC_DIAG_PROGRAM_TRACE 1160 /* the five switches in the order of options::kDiagnosticSwitches */
#define IDC_DIAG_NETWORK_TRACE 1161
#define IDC_DIAG_MULTIPLE_INSTANCES 1162
#define IDC_DIAG_NO_OLE 1163
#define IDC_DIAG_NO_HIGH_RESOLUTION 1164
#define IDC_ABOUT_REPORT 1170
#define IDC_ABOUT_COPY 1171

/* The Find dialog of the client views (modeless, one per view). */
#define IDD_FIND 248
#define IDC_FIND_WHAT 1190
#define IDC_FIND_WHOLE_WORD 1191
#define IDC_FIND_MATCH_CASE 1192
#define IDC_FIND_UP 1193
#define IDC_FIND_DOWN 1194
