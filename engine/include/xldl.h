/* StarSail download engine (xldl.dll / libxldl.so): the seven exported functions, and an eighth
 * that a caller looks up by name and may find missing in an older engine.
 *
 * Every function uses the C calling convention. Records are passed as raw blocks in the layouts
 * of xldl_records.h. A task handle is a small positive number (it fits a 32-bit int); 0 is no
 * task. */
#ifndef STARSAIL_XLDL_H
#define STARSAIL_XLDL_H

#ifdef _WIN32
#define XL_CALL __cdecl
#else
#define XL_CALL
#endif

#if defined(XLDL_BUILDING) && !defined(_WIN32)
#define XL_API __attribute__((visibility("default")))
#else
#define XL_API /* Windows: exported by xldl.def */
#endif

#ifdef __cplusplus
extern "C" {
#endif

typedef void* XL_TASK;

/* Task states, in TaskInfoRecord.stat. */
#define XL_STAT_CANCELLED 1   /* deleted, or failed (fail_code != 0) */
#define XL_STAT_PAUSED 2      /* created and not started, or stopped */
#define XL_STAT_DOWNLOADING 3
#define XL_STAT_COMPLETE 4    /* the file is in place under its final name */
#define XL_STAT_STARTING 5    /* the first request is running */
#define XL_STAT_STOPPING 6

/* Failure codes, in TaskInfoRecord.fail_code (0: no failure). An HTTP status that ended the
 * task (400..599) is reported as itself. */
#define XL_FAIL_BAD_TASK 1       /* no usable address, file name or folder */
#define XL_FAIL_NETWORK 2        /* the server could not be reached or kept dropping */
#define XL_FAIL_BAD_RESPONSE 3   /* answers that do not fit the request, or a file that keeps changing */
#define XL_FAIL_NO_SPACE 4       /* the disk is full or the file too large for it */
#define XL_FAIL_WRITE 5          /* writing the data failed */
#define XL_FAIL_CREATE_FILE 6    /* the folder, the temporary or the final file cannot be made */
#define XL_FAIL_MALFORMED 7      /* the server's answers are not HTTP that can be read */

/* Starts the engine; nonzero on success. Calling it again is harmless. */
XL_API int XL_CALL XL_Init(void);
/* Stops every task (their partial files and journals stay for a resume) and forgets them. */
XL_API int XL_CALL XL_UnInit(void);
/* Creates a task from a TaskParamRecord; the task is paused until XL_StartTask. */
XL_API XL_TASK XL_CALL XL_CreateTask(const void* taskParamRecord);
XL_API int XL_CALL XL_StartTask(XL_TASK task);
XL_API int XL_CALL XL_StopTask(XL_TASK task);
/* Stops the task and forgets it; its handle then reports XL_STAT_CANCELLED. */
XL_API int XL_CALL XL_DeleteTask(XL_TASK task);
/* Overwrites the whole TaskInfoRecord with the task's current values; nonzero when it did. */
XL_API int XL_CALL XL_QueryTaskInfoEx(XL_TASK task, void* taskInfoRecord);
/* The SHA-256 of a complete task's file, computed while it downloaded: 64 lower-case hex
 * digits and a terminating zero into `digest` (65 bytes); nonzero when it did. 0 for a task
 * that is not complete, or whose digest could not be computed (read the file then). */
XL_API int XL_CALL XL_QueryTaskSha256(XL_TASK task, char* digest);

#ifdef __cplusplus
}
#endif

#endif
