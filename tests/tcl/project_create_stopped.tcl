# new_project claims its folder: while it makes the project, the lock of
# the project file stands in the folder naming the shell, and the project
# file comes last. A shell stopped half-way (here by the limit on the size
# of its files) leaves a half-made folder, which the same new_project takes
# over; a folder it cannot tell for its own (a link planted in it, a file
# it does not write) is refused and left as it is. A new_project that fails
# says why, in the system's words, and takes away only what it made.
source [file join [file dirname [info script]] lib scenario.tcl]
set new {new_project -name alu -hdl VHDL -family TN4 -die tn4_15 -package cs64 -location}
write_file home/.bashrc "the user's bashrc\n"
set home [file join [pwd] home]

puts "--- a shell stopped while it makes the project leaves a half-made folder"
write_file stopped.tcl "$new alu\n"
# Files may not grow past 512 bytes: the shell is stopped at the first
# set-up file that is larger.
puts "  the shell: [run_stopped_at_limit 1 stopped.tcl]"
puts "  [names_below alu]"

puts "--- folders that are no half-made project are refused and left as they are"
file copy alu planted
file delete -force planted/kiltora
exec ln -s $home planted/kiltora
file copy alu stray
write_file stray/hdl/top.vhd "-- someone's source\n"
foreach folder {planted stray} {
    set before [snapshot $folder]
    try "$new $folder"
    puts "  $folder left as it was: [expr {[snapshot $folder] eq $before}]"
}
puts "  the home: [names_below home], [string trim [read_file home/.bashrc]]"

puts "--- the half-made folder is taken over, and the project made in it"
try "$new alu"
puts "  [names_below alu]"
try {close_project}

puts "--- a new_project whose files cannot be written says why, and leaves nothing behind"
write_file failing.tcl "
proc try {script} {
    if {\[catch {uplevel 1 \$script} message\]} { puts \"refused: \$message\" } else { puts done }
}
try {$new deep/a/failed}
puts \"  deep is there: \[file exists deep\]\"
"
# The files may not grow past 512 bytes, and the shell goes on when one
# would: each write that would is refused with the system's reason.
puts [exec sh -c {trap '' XFSZ; ulimit -f 1; exec "$0" "$1" 2>&1} [info nameofexecutable] failing.tcl]
puts "a folder where a folder must go is a file:"
write_file taken "a file\n"
try "$new taken/alu"
puts "the same command, the files not limited, makes the project:"
try "$new deep/a/failed"
try {close_project}
