/* The program's version facts, shared by the resource script (string table 205) and the code that
   writes file headers. Plain preprocessor text so that windres can read it too. */
#pragma once

#define VANTORIX_VERSION_TEXT "3.0 beta 1"
#define VANTORIX_BUILD_DATE "06/09/2001"
#define VANTORIX_BUILD_NUMBER 2
#define VANTORIX_NOTICE_TEXT "Network toolkit for administrators. Free to use; no warranty of any kind"
#define VANTORIX_EMAIL_TEXT "feedback@vantorix.example"
#define VANTORIX_HOMEPAGE_TEXT "https://www.vantorix.example/"
#define VANTORIX_FILE_VERSION 3, 0, 0, 2
