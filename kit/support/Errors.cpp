// Status codes from errno values and their texts. Pure functions, callable from any thread.
#include "kit/support/Errors.h"

#include <cerrno>

int status_from_errno(int err)
{
	switch (err) {
		case 0: return B_OK;
		case ENOMEM: return B_NO_MEMORY;
		case EIO: return B_IO_ERROR;
		case EACCES: return B_PERMISSION_DENIED;
		case EPERM: return B_NOT_ALLOWED;
		case EINVAL: return B_BAD_VALUE;
		case ETIMEDOUT: return B_TIMED_OUT;
		case EINTR: return B_INTERRUPTED;
		case EAGAIN: return B_WOULD_BLOCK;   // EWOULDBLOCK is the same value on Linux
		case ECANCELED: return B_CANCELED;
		case EBUSY: return B_BUSY;
		case ENOTSUP: return B_UNSUPPORTED;   // EOPNOTSUPP is the same value on Linux
		case ENOSYS: return B_UNSUPPORTED;
		case EBADF: return B_FILE_ERROR;
		case EEXIST: return B_FILE_EXISTS;
		case ENOENT: return B_ENTRY_NOT_FOUND;
		case ENAMETOOLONG: return B_NAME_TOO_LONG;
		case ENOTDIR: return B_NOT_A_DIRECTORY;
		case ENOTEMPTY: return B_DIRECTORY_NOT_EMPTY;
		case ENOSPC: return B_DEVICE_FULL;
		case EDQUOT: return B_DEVICE_FULL;
		case EROFS: return B_READ_ONLY_DEVICE;
		case EISDIR: return B_IS_A_DIRECTORY;
		case EMFILE: return B_NO_MORE_FDS;
		case ENFILE: return B_NO_MORE_FDS;
		case EXDEV: return B_CROSS_DEVICE_LINK;
		case ELOOP: return B_LINK_LIMIT;
		case EPIPE: return B_BUSTED_PIPE;
		case ENODATA: return B_ENTRY_NOT_FOUND;   // a missing extended attribute
		case EFBIG: return B_DEVICE_FULL;
		case ESRCH: return B_BAD_THREAD_ID;
		default: return B_ERROR;
	}
}

const char* strerror_status(int status)
{
	switch (status) {
		case B_OK: return "No error";
		case B_ERROR: return "General error";

		case B_NO_MEMORY: return "Out of memory";
		case B_IO_ERROR: return "I/O error";
		case B_PERMISSION_DENIED: return "Permission denied";
		case B_BAD_INDEX: return "Index out of range";
		case B_BAD_TYPE: return "Bad type";
		case B_BAD_VALUE: return "Invalid argument";
		case B_MISMATCHED_VALUES: return "Mismatched values";
		case B_NAME_NOT_FOUND: return "Name not found";
		case B_NAME_IN_USE: return "Name in use";
		case B_TIMED_OUT: return "Operation timed out";
		case B_INTERRUPTED: return "Interrupted";
		case B_WOULD_BLOCK: return "Operation would block";
		case B_CANCELED: return "Operation canceled";
		case B_NO_INIT: return "Not initialized";
		case B_BUSY: return "Device or resource busy";
		case B_NOT_ALLOWED: return "Operation not allowed";
		case B_BAD_DATA: return "Bad data";
		case B_DONT_DO_THAT: return "Operation not permitted here";
		case B_UNSUPPORTED: return "Operation not supported";

		case B_BAD_SEM_ID: return "Bad semaphore id";
		case B_NO_MORE_SEMS: return "No more semaphores";
		case B_BAD_THREAD_ID: return "Bad thread id";
		case B_NO_MORE_THREADS: return "No more threads";
		case B_BAD_THREAD_STATE: return "Thread is in the wrong state";
		case B_BAD_TEAM_ID: return "Bad team id";
		case B_NO_MORE_TEAMS: return "No more teams";
		case B_BAD_PORT_ID: return "Bad port id";
		case B_NO_MORE_PORTS: return "No more ports";

		case B_BAD_REPLY: return "Bad reply";
		case B_DUPLICATE_REPLY: return "Message already answered";
		case B_MESSAGE_TO_SELF: return "Cannot wait for a reply from oneself";
		case B_BAD_HANDLER: return "Bad handler";
		case B_ALREADY_RUNNING: return "Application already running";
		case B_LAUNCH_FAILED: return "Launch failed";
		case B_AMBIGUOUS_APP_LAUNCH: return "Ambiguous application launch";
		case B_UNKNOWN_MIME_TYPE: return "Unknown MIME type";
		case B_BAD_SCRIPT_SYNTAX: return "Bad script syntax";
		case B_LAUNCH_FAILED_NO_RESOLVE_LINK: return "Could not resolve the link";
		case B_LAUNCH_FAILED_EXECUTABLE: return "File is not executable";
		case B_LAUNCH_FAILED_APP_NOT_FOUND: return "Application not found";
		case B_LAUNCH_FAILED_APP_IN_TRASH: return "Application is in the trash";
		case B_LAUNCH_FAILED_NO_PREFERRED_APP: return "No preferred application";
		case B_LAUNCH_FAILED_FILES_APP_NOT_FOUND: return "The file's application was not found";
		case B_BAD_MIME_SNIFFER_RULE: return "Bad MIME sniffer rule";
		case B_NOT_A_MESSAGE: return "Not a message";
		case B_SHUTDOWN_CANCELLED: return "Shutdown cancelled";
		case B_SHUTTING_DOWN: return "Shutting down";

		case B_FILE_ERROR: return "File error";
		case B_FILE_NOT_FOUND: return "File not found";
		case B_FILE_EXISTS: return "File exists";
		case B_ENTRY_NOT_FOUND: return "No such file or directory";
		case B_NAME_TOO_LONG: return "Name too long";
		case B_NOT_A_DIRECTORY: return "Not a directory";
		case B_DIRECTORY_NOT_EMPTY: return "Directory not empty";
		case B_DEVICE_FULL: return "No space left on device";
		case B_READ_ONLY_DEVICE: return "Read-only file system";
		case B_IS_A_DIRECTORY: return "Is a directory";
		case B_NO_MORE_FDS: return "Too many open files";
		case B_CROSS_DEVICE_LINK: return "Cross-device link";
		case B_LINK_LIMIT: return "Too many symbolic links";
		case B_BUSTED_PIPE: return "Broken pipe";
		case B_UNSUPPORTED_STORAGE: return "Unsupported storage";
		case B_PARTIAL_READ: return "Partial read";
		case B_PARTIAL_WRITE: return "Partial write";
		default: return "Unknown error";
	}
}
