/* Resource numbers shared by the resource script and the code (plain defines: windres reads this too). */
#ifndef DUSKMEADOW_RESOURCE_IDS_H
#define DUSKMEADOW_RESOURCE_IDS_H

#define IDI_APP 100              /* the program's icon: first icon, shown by the shell for the .scr */
#define IDS_TITLE 1              /* string 1: the product title */
#define IDR_INFO_PICTURE 105     /* RCDATA JPEG 445 x 241, the Options page's info picture */
#define IDR_LINKS_BACKGROUND 106 /* RCDATA JPEG 486 x 313, the Links page's background */
#define IDR_TIPS_BACKGROUND 107  /* RCDATA JPEG 486 x 313, the Tips page's background */
#define IDB_ABOUT_PICTURE 108    /* BITMAP 100 x 100, 16 colours, the About page's picture */
#define IDR_PHOTO_FIRST 110      /* RCDATA JPEG photographs 110 to 118 */
#define PHOTO_COUNT 9            /* for the resource script's check; the code reads kPhotoCount */

#ifndef RC_INVOKED
constexpr int PhotoResourceBase = IDR_PHOTO_FIRST;
constexpr int kPhotoCount = PHOTO_COUNT;
constexpr int InfoPictureResource = IDR_INFO_PICTURE;
#endif

#endif
