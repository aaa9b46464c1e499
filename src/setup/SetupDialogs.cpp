// The dialogs are added here one file each.
