/* The byte layouts of the two records the engine exchanges with its caller. Both are packed;
 * integers are little-endian, texts UTF-16LE with a terminating zero inside the field. */
#ifndef STARSAIL_XLDL_RECORDS_H
#define STARSAIL_XLDL_RECORDS_H

/* TaskParamRecord: read by XL_CreateTask. */
#define XL_PARAM_SIZE 26564
#define XL_PARAM_TASK_URL 4
#define XL_PARAM_TASK_URL_SIZE 4168
#define XL_PARAM_REF_URL 4172
#define XL_PARAM_REF_URL_SIZE 4168
#define XL_PARAM_COOKIES 8340
#define XL_PARAM_COOKIES_SIZE 8192
#define XL_PARAM_FILENAME 16532
#define XL_PARAM_FILENAME_SIZE 520
#define XL_PARAM_SAVE_PATH 17572
#define XL_PARAM_SAVE_PATH_SIZE 520
#define XL_PARAM_IS_ONLY_ORIGINAL 18356
#define XL_PARAM_DISABLE_AUTO_RENAME 18364
#define XL_PARAM_IS_RESUME 18368

/* TaskInfoRecord: written by XL_QueryTaskInfoEx. */
#define XL_INFO_SIZE 1429
#define XL_INFO_STAT 0
#define XL_INFO_FAIL_CODE 4
#define XL_INFO_FILENAME 8
#define XL_INFO_FILENAME_SIZE 520
#define XL_INFO_TOTAL_SIZE 1048
#define XL_INFO_TOTAL_DOWNLOAD 1056
#define XL_INFO_PERCENT 1064
#define XL_INFO_SRC_TOTAL 1072
#define XL_INFO_SRC_USING 1076
#define XL_INFO_SPEED 1152
#define XL_INFO_IS_ORIGIN_USABLE 1164
#define XL_INFO_HASH_PERCENT 1165
#define XL_INFO_IS_CREATING_FILE 1169

#endif
